// The echo rule alone, fed in pieces as a line hands bytes over.

#include <gtest/gtest.h>

#include <vector>

#include "link/echo_filter.h"

namespace orv {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One echo scenario: the bytes written, the reads as they arrived, whether the line then fell
// silent, and the answer the filter must pass on.
struct FilterCase {
  const char* name;
  Bytes written;
  std::vector<Bytes> pieces;  // as the reads got them
  bool thenSilent;            // the line fell silent after the pieces
  Bytes answer;
};

// Makes test output name the case instead of dumping its bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

class EchoRule : public ::testing::TestWithParam<FilterCase> {};

// expect() registers the written bytes as the coming echo, feed() takes off what matches and
// appends the rest to the answer, and lineSilent() gives up whatever was still held as a possible
// echo start.
TEST_P(EchoRule, TakesOffExactlyTheWrittenBytes) {
  const FilterCase& c = GetParam();
  EchoFilter filter;
  filter.expect(c.written);
  Bytes answer;
  for (const Bytes& piece : c.pieces) filter.feed(piece, answer);
  if (c.thenSilent) filter.lineSilent(answer);
  EXPECT_EQ(answer, c.answer);
}

// A partial echo that stops matching counts as answer: with 31 01 FC written, the reads 31 01 then
// 3E give all three bytes 31 01 3E, and a lone held 31 comes out only once the line is silent.
INSTANTIATE_TEST_SUITE_P(
    Pieces, EchoRule,
    ::testing::Values(
        FilterCase{"WholeEchoThenAnswer", {0x31, 0x01, 0xFC}, {{0x31, 0x01, 0xFC, 0x3E, 0x01}}, false, {0x3E, 0x01}},
        FilterCase{"EchoSplitAcrossReads", {0x31, 0x01, 0xFC}, {{0x31}, {0x01}, {0xFC, 0x3E}}, false, {0x3E}},
        FilterCase{"NoEcho", {0x31, 0x01, 0xFC}, {{0x3E, 0x01}}, false, {0x3E, 0x01}},
        FilterCase{"DifferingAfterTwoBytesIsAnAnswer", {0x31, 0x01, 0xFC}, {{0x31, 0x01}, {0x3E}}, false,
                   {0x31, 0x01, 0x3E}},
        FilterCase{"StartHeldUntilSilenceIsTheAnswer", {0x31, 0xFF, 0xDC}, {{0x31}}, true, {0x31}},
        FilterCase{"StartHeldWithoutSilenceIsHeld", {0x31, 0xFF, 0xDC}, {{0x31}}, false, {}},
        FilterCase{"SilenceAfterAWholeEchoGivesNothing", {0x31, 0x01, 0xFC}, {{0x31, 0x01, 0xFC}}, true, {}},
        // Once the echo is through, the same bytes again are the answer's.
        FilterCase{"EchoComesOnce", {0x7F}, {{0x7F, 0x7F}}, false, {0x7F}}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// Two writes with no read between them leave 2 + 2 = 4 echo bytes to expect, and a single read of
// five bytes removes both echoes in order and leaves 3E.
TEST(EchoFilter, EchoesOfWritesWithoutReadsQueueUp) {
  EchoFilter filter;
  filter.expect(Bytes{0x31, 0x01});
  filter.expect(Bytes{0x31, 0x02});
  EXPECT_EQ(filter.echoLeft(), 4u);
  Bytes answer;
  filter.feed(Bytes{0x31, 0x01, 0x31, 0x02, 0x3E}, answer);
  EXPECT_EQ(answer, Bytes{0x3E});
  EXPECT_EQ(filter.echoLeft(), 0u);
}

}  // namespace
}  // namespace orv
