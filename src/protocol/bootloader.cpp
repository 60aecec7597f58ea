/*
 * Builds bootloader records and lays them out as one firmware image. A command record carries a
 * code and its complement, while address and data records end with an XOR check byte.
 * FirmwareImage::build sends one erase, then the four option writes, then 42 program-block writes,
 * then go. Each write is a command, an address and a data record, so the image holds 2 + 4×3 +
 * 42×3 + 1 = 141 records.
 */
#include "protocol/bootloader.h"

#include <algorithm>
#include <numeric>

namespace orv {

namespace {

std::uint8_t xorOf(std::span<const std::uint8_t> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0},
                         [](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a ^ b); });
}

void appendWrite(std::vector<BootRecord>& records, std::uint32_t address,
                 std::span<const std::uint8_t> data) {
  records.push_back(commandRecord(kWriteCode));
  records.push_back(addressRecord(address));
  records.push_back(dataRecord(data));
}

}  // namespace

BootRecord commandRecord(std::uint8_t code) {
  // For example, the write code 0x31 gives 0x31 0xCE.
  return {code, static_cast<std::uint8_t>(~code)};
}

BootRecord eraseArgument() { return {0xFF, 0x00}; }

BootRecord addressRecord(std::uint32_t address) {
  BootRecord r{static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
               static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)};
  // For example, 0x8A00 gives 00 00 8A 00 with check byte 0x8A.
  r.push_back(xorOf(r));
  return r;
}

BootRecord dataRecord(std::span<const std::uint8_t> data) {
  if (data.empty() || data.size() > 256) return {};
  // The length byte is size minus one, so 256 bytes still fit in one byte and a 128-byte block
  // starts with 0x7F; the XOR covers this byte too.
  BootRecord r{static_cast<std::uint8_t>(data.size() - 1)};
  r.insert(r.end(), data.begin(), data.end());
  r.push_back(xorOf(r));
  return r;
}

FirmwareImage FirmwareImage::build(std::span<const std::uint8_t> program, ImageError& error) {
  FirmwareImage image;
  if (program.size() > kProgramBytes) {
    error = ImageError::TooLong;
    return image;
  }
  error = ImageError::None;

  std::vector<std::uint8_t> padded(kProgramBytes, 0x00);
  std::copy(program.begin(), program.end(), padded.begin());

  auto& records = image.records_;
  records.reserve(kRecordCount);
  records.push_back(commandRecord(kEraseCode));
  records.push_back(eraseArgument());
  for (const OptionWrite& w : kOptionWrites) {
    const std::array<std::uint8_t, 1> value{w.value};
    appendWrite(records, w.address, value);
  }
  for (std::size_t k = 0; k < kBlockCount; ++k) {
    const auto block = std::span<const std::uint8_t>(padded).subspan(k * kBlockSize, kBlockSize);
    appendWrite(records, kProgramStart + static_cast<std::uint32_t>(k * kBlockSize), block);
  }
  records.push_back(commandRecord(kGoCode));
  return image;
}

// A built image gives 5800, kImageBytes: 4 for the erase, 4×10 for the option writes, 42×137 for
// the blocks and 2 for go.
std::size_t FirmwareImage::byteCount() const {
  std::size_t n = 0;
  for (const BootRecord& r : records_) n += r.size();
  return n;
}

}  // namespace orv
