#pragma once
// Records of the microcontroller's serial bootloader and the firmware image sent in one restore.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/bytes.h"

namespace orv {

inline constexpr std::uint8_t kSync = 0x7F;
inline constexpr std::uint8_t kAck = 0x79;
inline constexpr std::uint8_t kNack = 0x1F;

inline constexpr std::uint8_t kEraseCode = 0x43;
inline constexpr std::uint8_t kWriteCode = 0x31;
inline constexpr std::uint8_t kGoCode = 0x21;

inline constexpr std::uint32_t kProgramStart = 0x8A00;
inline constexpr std::size_t kBlockSize = 128;
inline constexpr std::size_t kBlockCount = 42;
inline constexpr std::size_t kProgramBytes = kBlockSize * kBlockCount;  // 5376
inline constexpr std::size_t kRecordCount = 141;
inline constexpr std::size_t kImageBytes = 5800;

struct OptionWrite {
  std::uint32_t address;
  std::uint8_t value;
};

// One-byte writes to the option area, in the order they are sent.
inline constexpr std::array<OptionWrite, 4> kOptionWrites{{
    {0x4803, 0xA0},
    {0x4805, 0xA1},
    {0x4807, 0xA1},
    {0x4809, 0xA1},
}};

// One write to the port, answered by one byte.
using BootRecord = Bytes;

// Code, then its complement.
BootRecord commandRecord(std::uint8_t code);
// Global erase: 0xFF 0x00.
BootRecord eraseArgument();
// Address most significant byte first, then the XOR of the four bytes.
BootRecord addressRecord(std::uint32_t address);
// N-1, the N bytes, the XOR of all of them; empty for N outside 1..256.
BootRecord dataRecord(std::span<const std::uint8_t> data);

enum class ImageError { None, TooLong };

class FirmwareImage {
 public:
  // Program bytes beyond 5376 are refused (TooLong, empty image), never cut off; a shorter
  // program is padded with zeros to the end of the last block.
  static FirmwareImage build(std::span<const std::uint8_t> program, ImageError& error);

  const std::vector<BootRecord>& records() const { return records_; }
  // Sum of all record lengths.
  std::size_t byteCount() const;

 private:
  std::vector<BootRecord> records_;
};

}  // namespace orv
