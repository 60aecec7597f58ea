#pragma once
// Pages of the paged families (DIGITAL, ANALOG): frames, field maps, write images and the
// DIGITAL data answer. Offsets are frame offsets: page byte n sits at frame offset n + 4.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "protocol/bytes.h"
#include "protocol/status_record.h"

namespace orv {

inline constexpr std::size_t kPageFrameLength = 69;
inline constexpr std::size_t kPageBytes = 64;
inline constexpr std::size_t kPageDataAt = 4;     // first page byte in a frame
inline constexpr std::size_t kPageNumberAt = 3;   // echoed page number in an answer
inline constexpr std::size_t kPageCheckAt = 68;

inline constexpr std::uint8_t kFamilyLetterAnalog = 0x41;   // "A"
inline constexpr std::uint8_t kFamilyLetterDigital = 0x44;  // "D"

// Exactly 69 bytes and byte 68 the CRC-8 of bytes 0..67.
bool pageAnswerValid(std::span<const std::uint8_t> answer);
// Byte 4 of a page-0 answer, when it arrived.
std::optional<std::uint8_t> familyLetter(std::span<const std::uint8_t> answer);

// ---- DIGITAL ----

struct DigitalConfig {
  std::uint8_t address;
  std::uint8_t speedCode;
  std::uint8_t generationType;
  std::uint8_t generationInterval;
  std::uint8_t filterCode;
  std::uint16_t minimum;
  std::uint16_t maximum;
  std::uint32_t empty;
  std::uint32_t full;
  friend bool operator==(const DigitalConfig&, const DigitalConfig&) = default;
};

inline constexpr std::size_t kDigitalConfigAt = 4;   // offsets 4..18
inline constexpr std::size_t kDigitalConfigLength = 15;
inline constexpr std::size_t kDigitalCounterAt = 55;  // page 2 only, 3 bytes
inline constexpr std::size_t kDigitalTailAt = 19;     // offsets 19..67

// Needs offsets up to 18 (19 bytes).
std::optional<DigitalConfig> readDigitalConfig(std::span<const std::uint8_t> frame);
// Offsets 4..18 of a write, in the same layout as they are read.
std::array<std::uint8_t, kDigitalConfigLength> digitalConfigBytes(const DigitalConfig& config);
// Offsets 55..57 of page 2.
std::optional<std::uint32_t> digitalCounter(std::span<const std::uint8_t> frame);

// Offsets 19..67 of every DIGITAL page-3 write, whatever page 2 holds there.
inline constexpr std::array<std::uint8_t, 49> DigitalTail = [] {
  std::array<std::uint8_t, 49> tail{};
  tail[19 - kDigitalTailAt] = 0xFA;
  tail[21 - kDigitalTailAt] = 0xEA;
  tail[39 - kDigitalTailAt] = 0x40;
  return tail;
}();

// The 69-byte page-3 write frame: offsets 4..18 as given, then DigitalTail, then the CRC-8.
Bytes digitalPage3Write(std::span<const std::uint8_t, kDigitalConfigLength> offsets4to18);
// The same with offsets 4..18 encoded from the config; calibration points take their low 3 bytes.
Bytes digitalPage3Write(const DigitalConfig& config);

// copyPage3ToPage2: page-2 write frame carrying offsets 4..67 of the page-3 answer, closed by a fresh
// CRC-8 (never the received one); nullopt when the answer is shorter than 69 bytes.
std::optional<Bytes> pageCopyWrite(std::span<const std::uint8_t> page3Answer);

// ---- ANALOG ----

struct AnalogConfig {
  std::uint8_t filterCode;
  std::uint8_t outputType;
  std::uint32_t empty;
  std::uint32_t full;
  std::uint16_t minAnalog;
  std::uint16_t maxAnalog;
  std::uint16_t minFrequency;
  std::uint16_t maxFrequency;
  friend bool operator==(const AnalogConfig&, const AnalogConfig&) = default;
};

inline constexpr std::size_t kAnalogFilterAt = 8;
inline constexpr std::size_t kAnalogEmptyAt = 13;  // 3 bytes, then full at 16
inline constexpr std::size_t kAnalogOutputTypeAt = 19;
inline constexpr std::size_t kAnalogMinAnalogAt = 20;
inline constexpr std::size_t kAnalogMaxAnalogAt = 22;
inline constexpr std::size_t kAnalogMinFrequencyAt = 28;
inline constexpr std::size_t kAnalogMaxFrequencyAt = 30;
inline constexpr std::size_t kAnalogCounterAt = 63;  // page 2 only, 3 bytes
inline constexpr std::size_t kAnalogCrcAt = 66;      // CRC-16, low byte first

// Needs offsets up to 31 (32 bytes).
std::optional<AnalogConfig> readAnalogConfig(std::span<const std::uint8_t> frame);

// A page-2 image read as far as it arrived: a field is there only when all of its bytes came.
// A write that takes some fields from the form needs only the rest from the image.
struct AnalogImage {
  std::optional<std::uint8_t> filterCode;
  std::optional<std::uint32_t> empty;
  std::optional<std::uint32_t> full;
  std::optional<std::uint8_t> outputType;
  std::optional<std::uint16_t> minAnalog;
  std::optional<std::uint16_t> maxAnalog;
  std::optional<std::uint16_t> minFrequency;
  std::optional<std::uint16_t> maxFrequency;
};

AnalogImage readAnalogImage(std::span<const std::uint8_t> frame);

// The configuration bytes the monitor does not interpret: offsets 7, 9..12, 24..27 and 32..33.
struct AnalogReserved {
  std::uint8_t at7;
  std::array<std::uint8_t, 4> at9;
  std::array<std::uint8_t, 4> at24;
  std::array<std::uint8_t, 2> at32;
  friend bool operator==(const AnalogReserved&, const AnalogReserved&) = default;
};

// What the settings write puts there; a calibration write keeps what page 2 holds.
inline constexpr AnalogReserved kSettingsReserved{
    0x00, {0x40, 0x00, 0x00, 0x00}, {0xFF, 0xFF, 0x00, 0x00}, {0xFF, 0xFF}};

// Needs offsets up to 33 (34 bytes).
std::optional<AnalogReserved> readAnalogReserved(std::span<const std::uint8_t> frame);
// Offsets 63..65 of page 2.
std::optional<std::uint32_t> analogCounter(std::span<const std::uint8_t> frame);

// Frame offsets 4..65 of an ANALOG write: the bytes its CRC-16 covers.
using AnalogBody = std::array<std::uint8_t, 62>;

// Empty and full calibration values as offsets 13..18 (24-bit little-endian each).
std::array<std::uint8_t, 6> emptyFullBytes(std::uint32_t empty, std::uint32_t full);

// The body of a write: fixed head, the config and reserved bytes at their offsets, zeros, marker.
// Calibration points take their low 3 bytes.
AnalogBody analogBody(const AnalogConfig& config, const AnalogReserved& reserved);

// Body of the settings write.
AnalogBody analogSettingsBody(const AnalogConfig& config);
AnalogBody analogSettingsBody(std::uint8_t filterCode, std::span<const std::uint8_t, 6> emptyFull,
                              std::uint8_t outputType, std::uint16_t minA, std::uint16_t maxA,
                              std::uint16_t minF, std::uint16_t maxF);
// Body of a calibration write: offsets 7..12 and 19..33 copied from the page-2 frame; bytes
// missing from a short page 2 are written as zeros.
AnalogBody analogCalibrationBody(std::span<const std::uint8_t> page2,
                                 std::span<const std::uint8_t, 6> emptyFull);

// The 64 page bytes: the body and its CRC-16, low byte first, always two bytes.
std::array<std::uint8_t, kPageBytes> analogPageBytes(const AnalogBody& body);

// The page-1 restore: 0x31 0xFF 0x22, offsets 3..67 of the page-1 answer as received, CRC-8;
// nullopt when the answer is shorter than 69 bytes.
std::optional<Bytes> analogRestoreFrame(std::span<const std::uint8_t> page1Answer);

// AnalogScale: count n stands for n * kAnalogStep (4095 counts for 20).
inline constexpr double kAnalogStep = 0.0048840048840049;
double analogValue(std::uint16_t count);
// Nearest count to value / kAnalogStep in double precision, kept within 0..65535.
std::uint16_t analogCount(double value);
// The value with one decimal, e.g. "20.0".
std::string analogText(std::uint16_t count);

// ---- DataAnswer (DIGITAL answer to the data read) ----

struct DataAnswerFields {
  std::uint8_t address;
  std::uint8_t temperature;
  std::uint16_t level;
  friend bool operator==(const DataAnswerFields&, const DataAnswerFields&) = default;
};

inline constexpr std::size_t kDataAnswerLength = 9;

// TooShort below 9 bytes; WrongCheckByte when byte 8 is not the CRC-8 of bytes 0..7.
RecordCheck checkDataAnswer(std::span<const std::uint8_t> answer);
// The fields only of a valid answer.
std::optional<DataAnswerFields> readDataAnswer(std::span<const std::uint8_t> answer);

}  // namespace orv
