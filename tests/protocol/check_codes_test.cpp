// CRC-8, CRC-16, byte conversions and the rounding rule.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "frame_fixtures.h"
#include "protocol/bytes.h"
#include "protocol/crc.h"
#include "protocol/rounding.h"

namespace orv {
namespace {

using test::ascii;

struct Crc8Case {
  const char* name;
  Bytes bytes;
  std::uint8_t crc;
};

// crc8OfFirst over the whole buffer must agree with crc8Of, and an empty input leaves the register
// at zero.
TEST(Crc8, KnownValues) {
  const Crc8Case cases[] = {
      {"check value", ascii("123456789"), 0xA1},
      {"page-2 read", {0x31, 0xFF, 0x23, 0x02}, 0x3D},
      {"status request addr 1", {0x31, 0x01, 0xF0}, 0xC5},
      {"empty", {}, 0x00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(crc8OfFirst(c.bytes, c.bytes.size()), c.crc);
    EXPECT_EQ(crc8Of(c.bytes), c.crc);
  }
}

// All 65536 pairs of data byte and running CRC are compared, so any single wrong table entry
// fails.
TEST(Crc8, StepMatchesBitwiseMaxim) {
  // Reflected polynomial 0x8C, shifted bit by bit: the reference the constant table must match.
  const auto bitwise = [](std::uint8_t data, std::uint8_t crc) {
    std::uint8_t c = crc ^ data;
    for (int i = 0; i < 8; ++i) c = (c & 1) ? static_cast<std::uint8_t>((c >> 1) ^ 0x8C) : c >> 1;
    return c;
  };
  for (int crc = 0; crc < 256; ++crc) {
    for (int data = 0; data < 256; ++data) {
      ASSERT_EQ(crc8Step(static_cast<std::uint8_t>(data), static_cast<std::uint8_t>(crc)),
                bitwise(static_cast<std::uint8_t>(data), static_cast<std::uint8_t>(crc)))
          << "data " << data << " crc " << crc;
    }
  }
}

struct CountCase {
  const char* name;
  Bytes bytes;
  std::size_t n;
  std::optional<std::uint8_t> crc;
};

// crc8OfFirst gives nothing when n exceeds the input, even one byte of an empty input, while n = 0
// gives 0x00. Counting 9 of 10 bytes leaves the trailing check byte out.
TEST(Crc8, CountsOnlyTheFirstNBytesAndRefusesMore) {
  Bytes withCheck = ascii("123456789");
  withCheck.push_back(0xA1);
  const CountCase cases[] = {
      {"prefix of a longer frame", withCheck, 9, 0xA1},
      {"zero bytes of a frame", withCheck, 0, 0x00},
      {"one too many", ascii("123456789"), 10, std::nullopt},
      {"empty input, one asked", {}, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(crc8OfFirst(c.bytes, c.n), c.crc);
  }
}

TEST(Crc8, ReceivedCheckByteClosesItsOwnFrameToZero) {
  // A frame followed by its CRC-8 has CRC-8 zero: what makes check bytes testable by position.
  const Bytes frame = test::sealed(ascii("any frame at all"));
  EXPECT_EQ(crc8Of(frame), 0x00);
}

struct Crc16Case {
  const char* name;
  Bytes bytes;
  std::uint16_t crc;
};

// An empty input returns the 0xFFFF preset unchanged, so the register starts there before any
// byte.
TEST(Crc16, KnownValues) {
  const Crc16Case cases[] = {
      {"check value", ascii("123456789"), 0x29B1},
      {"62 zero bytes", Bytes(62, 0x00), 0xC9DB},
      {"empty is the preset", {}, 0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(crc16Of(c.bytes), c.crc);
  }
}

// crc16Table must hand back one shared table, compared by address, with every entry equal to
// crc16TableEntry. Entry 0x01 is the polynomial itself, since its one set bit shifts out only on
// the eighth step.
TEST(Crc16, TableIsTheCcittTableBuiltOnce) {
  const auto& table = crc16Table();
  EXPECT_EQ(&table, &crc16Table());
  EXPECT_EQ(table[0x00], 0x0000);
  EXPECT_EQ(table[0x01], kCrc16Polynomial);
  EXPECT_EQ(table[0x80], 0x9188);
  EXPECT_EQ(table[0xFF], 0x1EF0);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(table[c], crc16TableEntry(static_cast<std::uint8_t>(c)));
}

struct IntBytesCase {
  std::uint64_t value;
  Bytes bytes;
};

// Bytes count most significant first, so {0x01, 0x00} is 256 and no bytes is 0.
TEST(ByteConversion, BigEndianValue) {
  const IntBytesCase cases[] = {
      {0, {}},
      {1, {0x01}},
      {5, {0x05}},
      {255, {0xFF}},
      {256, {0x01, 0x00}},
      {65535, {0xFF, 0xFF}},
      {65536, {0x01, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(bigEndianValue(c.bytes), c.value);
  }
}

TEST(ByteConversion, LeadingZerosDoNotChangeTheValue) {
  EXPECT_EQ(bigEndianValue(Bytes{0x00, 0x00, 0x05}), 5u);
}

struct ReadLeCase {
  const char* name;
  std::size_t offset;
  std::size_t width;
  std::optional<std::uint32_t> value;
};

// Offset 0 width 2 reads 0x1964 = 6500, and offset 2 width 3 reads 0x002072 = 8306. A read is
// refused if it runs past the end, if its width is zero or five, or if offset plus width would
// wrap size_t.
TEST(ByteConversion, ReadLittleEndianWithinTheInputOnly) {
  const Bytes b{0x64, 0x19, 0x72, 0x20, 0x00};
  const ReadLeCase cases[] = {
      {"16-bit", 0, 2, 6500},
      {"24-bit at the end", 2, 3, 8306},
      {"one byte", 4, 1, 0},
      {"runs one past the end", 3, 3, std::nullopt},
      {"starts at the end", 5, 1, std::nullopt},
      {"offset far beyond", std::numeric_limits<std::size_t>::max(), 2, std::nullopt},
      {"zero width", 0, 0, std::nullopt},
      {"wider than 32 bits", 0, 5, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readLE(b, c.offset, c.width), c.value);
  }
}

// 17183 is 0x431F, stored low byte first as 1F 43 00 from offset 1. The second write would need
// index 4 of a four-byte array, so none of it lands.
TEST(ByteConversion, WriteLittleEndianNeverPastTheEnd) {
  std::array<std::uint8_t, 4> out{0xEE, 0xEE, 0xEE, 0xEE};
  writeLE(out, 1, 3, 17183);
  EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0xEE, 0x1F, 0x43, 0x00}));
  writeLE(out, 2, 3, 0xFFFFFF);  // would not fit: nothing written
  EXPECT_EQ(out, (std::array<std::uint8_t, 4>{0xEE, 0x1F, 0x43, 0x00}));
}

struct RoundCase {
  double value;
  long long rounded;
};

// Ties go to the even neighbour for both signs. 409.49999999999994 lies just below the tie and
// must round down. 1e15 + 0.5 is still an exact tie at that size and goes to 1e15.
TEST(Rounding, NearestWithHalvesToEven) {
  const RoundCase cases[] = {
      {0.0, 0},        {0.5, 0},         {1.5, 2},       {2.5, 2},
      {3.5, 4},        {-0.5, 0},        {-1.5, -2},     {-2.5, -2},
      {2.4999999, 2},  {2.5000001, 3},   {-2.6, -3},     {409.49999999999994, 409},
      {1e15 + 0.5, 1000000000000000LL},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundHalfEven(c.value), c.rounded);
  }
}

// NaN becomes 0, and anything beyond the long long range, infinity included, saturates to that
// range's limits.
TEST(Rounding, ValuesOutsideTheRangeAreDefined) {
  EXPECT_EQ(roundHalfEven(std::nan("")), 0);
  EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<long long>::max());
  EXPECT_EQ(roundHalfEven(-1e300), std::numeric_limits<long long>::min());
  EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::infinity()),
            std::numeric_limits<long long>::max());
}

}  // namespace
}  // namespace orv
