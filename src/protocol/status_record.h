#pragma once
// The ADDRESSED status record and the answer to the set-parameters command.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv {

enum class RecordCheck { Valid, TooShort, WrongCheckByte };

// From this firmware version on the record is 25 bytes with its check byte at offset 24.
inline constexpr int kLongRecordFirmware = 195;

// Record offsets (little-endian fields).
inline constexpr std::size_t kStatusAddressAt = 1;
inline constexpr std::size_t kStatusTemperatureAt = 3;
inline constexpr std::size_t kStatusLevelAt = 4;    // 2 bytes
inline constexpr std::size_t kStatusCounterAt = 6;  // 3 bytes
inline constexpr std::size_t kStatusEmptyAt = 10;   // 3 bytes
inline constexpr std::size_t kStatusFullAt = 14;    // 3 bytes
inline constexpr std::size_t kStatusModeAt = 20;
inline constexpr std::size_t kStatusFilterAt = 22;
inline constexpr std::size_t kStatusFieldsLength = 23;

// Offset of the check byte: decided by the firmware version alone, never by the length received.
std::size_t statusCheckOffset(int firmware);

// TooShort when even the covered bytes are missing, WrongCheckByte when the check byte is
// missing or differs.
RecordCheck checkStatusRecord(std::span<const std::uint8_t> r, int firmware);

struct StatusFields {
  std::uint8_t address;
  std::uint8_t temperature;
  std::uint16_t level;
  std::uint32_t counter;
  std::uint32_t empty;
  std::uint32_t full;
  std::uint8_t mode;
  std::uint8_t filter;
};

// Needs the first 23 bytes; does not test the check byte.
std::optional<StatusFields> readStatusFields(std::span<const std::uint8_t> r);

// Bytes 0..2 are 0x3E, addr, 0xF0.
bool statusHeaderMatches(std::span<const std::uint8_t> r, std::uint8_t addr);

enum class SetParametersCheck { Match, Mismatch, TooShort };

// Offsets 3, 4, 5 against the mode byte, filter byte and CRC-8 of offsets 0..4.
SetParametersCheck checkSetParametersAnswer(std::span<const std::uint8_t> answer, std::uint8_t mode,
                                            std::uint8_t filter);

}  // namespace orv
