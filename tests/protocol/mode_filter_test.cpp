// ModeByte and FilterByte, form to byte and byte to form.

#include <gtest/gtest.h>

#include <algorithm>

#include "protocol/mode_filter.h"

namespace orv {
namespace {

struct ModeCase {
  std::uint8_t byte;
  ModeChoice choice;  // wide range, self-generation, frequency
};

// The six bytes combine 0x80 for wide range, 0x10 for self-generation and 0x04 for frequency
// output, never 0x10 with 0x04.
const ModeCase kModeCases[] = {
    {0x80, {true, false, false}}, {0x00, {false, false, false}}, {0x90, {true, true, false}},
    {0x10, {false, true, false}}, {0x84, {true, false, true}},   {0x04, {false, false, true}},
};

TEST(ModeByte, SixValuesBothWays) {
  for (const auto& c : kModeCases) {
    SCOPED_TRACE(int{c.byte});
    EXPECT_EQ(decodeModeByte(c.byte), c.choice);
    const ModeEncoding e = encodeModeByte(c.choice);
    EXPECT_EQ(e.byte, c.byte);
    // selfGenerationCleared stays false for every choice that can be encoded as given.
    EXPECT_FALSE(e.selfGenerationCleared);
  }
}

TEST(ModeByte, EveryOtherByteIsUndefined) {
  // Matched whole: 0x94 and 0x14 carry the bits of both, yet mean nothing.
  EXPECT_FALSE(decodeModeByte(0x94).has_value());
  EXPECT_FALSE(decodeModeByte(0x14).has_value());
  // Decoding compares the whole byte against the six values, so each of the other 250 gives
  // nothing.
  for (int b = 0; b < 256; ++b) {
    const bool defined = std::any_of(std::begin(kModeCases), std::end(kModeCases),
                                     [b](const ModeCase& c) { return c.byte == b; });
    EXPECT_EQ(decodeModeByte(static_cast<std::uint8_t>(b)).has_value(), defined) << b;
  }
}

// With frequency output and self-generation both asked for, the byte keeps 0x04 and the wide-range
// bit but drops 0x10, and selfGenerationCleared reports the change.
TEST(ModeByte, FrequencyOutputWinsOverSelfGeneration) {
  const std::pair<bool, std::uint8_t> cases[] = {{true, 0x84}, {false, 0x04}};
  for (const auto& [wide, byte] : cases) {
    const ModeEncoding e = encodeModeByte({wide, true, true});
    EXPECT_EQ(e.byte, byte);
    EXPECT_TRUE(e.selfGenerationCleared);
  }
}

struct FilterCase {
  std::uint8_t byte;
  bool thermalOn;
  FilterLevel level;
};

// Bit 0x80 set means thermal off, and the low nibble gives the level (0x0F, 0x0A, 0x05, 0x00). The
// eight bytes are every pairing of the two.
TEST(FilterByte, EightValuesBothWays) {
  const FilterCase cases[] = {
      {0x0F, true, FilterLevel::Maximum},  {0x0A, true, FilterLevel::Medium},
      {0x05, true, FilterLevel::Minimum},  {0x00, true, FilterLevel::Off},
      {0x8F, false, FilterLevel::Maximum}, {0x8A, false, FilterLevel::Medium},
      {0x85, false, FilterLevel::Minimum}, {0x80, false, FilterLevel::Off},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.byte});
    const FilterDecoding d = decodeFilterByte(c.byte);
    EXPECT_EQ(d.thermalOn, c.thermalOn);
    EXPECT_EQ(d.level, c.level);
    EXPECT_EQ(encodeFilterByte(c.thermalOn, c.level), c.byte);
  }
}

struct PartialCase {
  std::uint8_t byte;
  std::optional<bool> thermalOn;
  std::optional<FilterLevel> level;
};

// Each nibble decodes on its own. A high nibble such as 0x3 or 0xF leaves thermalOn empty, and a
// low nibble such as 0xB, 0x6 or 0xC leaves level empty, without spoiling the other half.
TEST(FilterByte, NibblesAreJudgedApart) {
  const PartialCase cases[] = {
      {0x30, std::nullopt, FilterLevel::Off},
      {0x0B, true, std::nullopt},
      {0x86, false, std::nullopt},
      {0xFF, std::nullopt, FilterLevel::Maximum},
      {0x3C, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.byte});
    const FilterDecoding d = decodeFilterByte(c.byte);
    EXPECT_EQ(d.thermalOn, c.thermalOn);
    EXPECT_EQ(d.level, c.level);
  }
}

}  // namespace
}  // namespace orv
