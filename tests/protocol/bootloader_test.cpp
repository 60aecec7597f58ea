// Bootloader records and the firmware image of one restore.

#include <gtest/gtest.h>

#include <numeric>

#include "protocol/bootloader.h"

namespace orv {
namespace {

// Each case pins one builder to its exact bytes. A command is its code then the code's complement
// (0x43, 0xBC). An address is four big-endian bytes then their XOR (0x8A ^ 0x80 = 0x0A). Data is
// the length minus one, the bytes, then the XOR of all of them (0x00 ^ 0xA1 = 0xA1). An empty
// payload gives no record.
TEST(BootRecord, Kinds) {
  const std::array<std::uint8_t, 1> a1{0xA1};
  const std::array<std::uint8_t, 1> a0{0xA0};
  struct Case {
    const char* name;
    BootRecord record;
    Bytes bytes;
  };
  const Case cases[] = {
      {"erase", commandRecord(kEraseCode), {0x43, 0xBC}},
      {"write memory", commandRecord(kWriteCode), {0x31, 0xCE}},
      {"go", commandRecord(kGoCode), {0x21, 0xDE}},
      {"erase argument", eraseArgument(), {0xFF, 0x00}},
      {"address 0x8A80", addressRecord(0x8A80), {0x00, 0x00, 0x8A, 0x80, 0x0A}},
      {"address 0x4803", addressRecord(0x4803), {0x00, 0x00, 0x48, 0x03, 0x4B}},
      {"address with every byte set", addressRecord(0x08001234), {0x08, 0x00, 0x12, 0x34, 0x2E}},
      {"one byte 0xA1", dataRecord(a1), {0x00, 0xA1, 0xA1}},
      {"one byte 0xA0", dataRecord(a0), {0x00, 0xA0, 0xA0}},
      {"no data", dataRecord({}), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.record, c.bytes);
  }
}

// 128 bytes give a 130-byte record that opens with 127 and closes with the XOR of that count and
// every data byte. 256 bytes is the most one record takes, so 257 yield an empty record rather
// than a cut one.
TEST(BootRecord, FullBlock) {
  Bytes block(kBlockSize);
  std::iota(block.begin(), block.end(), std::uint8_t{1});
  const BootRecord r = dataRecord(block);
  ASSERT_EQ(r.size(), 130u);
  EXPECT_EQ(r.front(), 0x7F);
  EXPECT_TRUE(std::equal(block.begin(), block.end(), r.begin() + 1));
  std::uint8_t x = 0x7F;
  for (std::uint8_t b : block) x ^= b;
  EXPECT_EQ(r.back(), x);

  EXPECT_EQ(dataRecord(Bytes(256, 0x01)).size(), 258u);
  EXPECT_TRUE(dataRecord(Bytes(257, 0x01)).empty());
}

// A program that is not a whole number of blocks: 41 full blocks and half of the last one.
Bytes program(std::size_t size) {
  Bytes p(size);
  for (std::size_t i = 0; i < size; ++i) p[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return p;
}

// The records the image must hold, spelled out from the layout of a restore.
std::vector<BootRecord> expectedRecords(const Bytes& prog) {
  // Zero padding up to kProgramBytes makes every accepted size yield the same 42 blocks of 128
  // bytes.
  Bytes padded = prog;
  padded.resize(kProgramBytes, 0x00);
  // Erase and its argument, four one-byte writes, 42 block writes of command, address and data,
  // then go: 2 + 12 + 126 + 1 = 141 records.
  std::vector<BootRecord> r{{0x43, 0xBC}, {0xFF, 0x00}};
  const std::pair<std::uint32_t, std::uint8_t> options[] = {
      {0x4803, 0xA0}, {0x4805, 0xA1}, {0x4807, 0xA1}, {0x4809, 0xA1}};
  for (const auto& [address, value] : options) {
    r.push_back({0x31, 0xCE});
    r.push_back(addressRecord(address));
    r.push_back({0x00, value, value});
  }
  for (std::size_t k = 0; k < 42; ++k) {
    r.push_back({0x31, 0xCE});
    r.push_back(addressRecord(static_cast<std::uint32_t>(0x8A00 + k * 0x80)));
    r.push_back(dataRecord(std::span<const std::uint8_t>(padded).subspan(k * 128, 128)));
  }
  r.push_back({0x21, 0xDE});
  return r;
}

// Sizes 0, 5312 and exactly kProgramBytes all give 5800 bytes. That is 4 for erase, 40 for the
// option writes (2 + 5 + 3 each), 5754 for the blocks (2 + 5 + 130 each) and 2 for go.
TEST(FirmwareImage, RecordsInOrderForEveryAcceptedSize) {
  for (std::size_t size : {std::size_t{0}, std::size_t{5312}, kProgramBytes}) {
    SCOPED_TRACE(size);
    const Bytes prog = program(size);
    ImageError error = ImageError::TooLong;  // must be reset by a successful build
    const FirmwareImage image = FirmwareImage::build(prog, error);
    EXPECT_EQ(error, ImageError::None);
    EXPECT_EQ(image.records().size(), 141u);
    EXPECT_EQ(image.byteCount(), 5800u);
    EXPECT_EQ(image.records(), expectedRecords(prog));
  }
}

TEST(FirmwareImage, FirstAndLastBlocks) {
  ImageError error{};
  const Bytes prog = program(5312);
  const FirmwareImage image = FirmwareImage::build(prog, error);
  const auto& r = image.records();
  ASSERT_EQ(r.size(), 141u);

  // Indexes 0 to 13 hold erase and the option writes, so the first block starts at 14. Its address
  // is 0x8A00, with check byte 0x8A.
  EXPECT_EQ(r[14], (Bytes{0x31, 0xCE}));
  EXPECT_EQ(r[15], (Bytes{0x00, 0x00, 0x8A, 0x00, 0x8A}));
  EXPECT_TRUE(std::equal(prog.begin(), prog.begin() + 128, r[16].begin() + 1));

  // 5312 bytes fill 41 blocks and 64 bytes of the last one, at 0x8A00 + 41 * 0x80 = 0x9E80, check
  // byte 0x9E ^ 0x80 = 0x1E. Its data holds those 64 bytes, then 64 zeros, then the XOR.
  EXPECT_EQ(r[138], (Bytes{0x00, 0x00, 0x9E, 0x80, 0x1E}));
  const BootRecord& last = r[139];
  ASSERT_EQ(last.size(), 130u);
  EXPECT_TRUE(std::equal(prog.end() - 64, prog.end(), last.begin() + 1));
  EXPECT_TRUE(std::all_of(last.begin() + 65, last.end() - 1, [](std::uint8_t b) { return b == 0; }));
  EXPECT_EQ(r[140], (Bytes{0x21, 0xDE}));
}

TEST(FirmwareImage, LongerProgramIsRefusedNotCut) {
  ImageError error = ImageError::None;
  const FirmwareImage image = FirmwareImage::build(program(kProgramBytes + 1), error);
  EXPECT_EQ(error, ImageError::TooLong);
  EXPECT_TRUE(image.records().empty());
  EXPECT_EQ(image.byteCount(), 0u);
}

}  // namespace
}  // namespace orv
