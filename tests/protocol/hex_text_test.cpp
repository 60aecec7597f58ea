#include "protocol/bytes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// The simulator's log and the benchmarks match frames by this text, so its form is fixed.
TEST(HexText, UpperCasePairsSplitBySingleSpaces) {
  struct Case { Bytes bytes; std::string text; };
  const Case cases[] = {
      {{}, ""},
      {{0x00}, "00"},
      {{0x31, 0xFF, 0x06, 0x29}, "31 FF 06 29"},
      {{0x0A, 0xB0, 0xC9}, "0A B0 C9"},
  };
  for (const auto& c : cases) EXPECT_EQ(hexText(c.bytes), c.text);
}

}  // namespace
}  // namespace orv
