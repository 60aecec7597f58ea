// Code tables between page bytes and the values they stand for.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "protocol/code_tables.h"

namespace orv {
namespace {

// Every byte decodes to the row that carries it and encodes back to itself; bytes without a row
// decode to nothing.
template <typename Value, std::size_t N, typename Decode, typename Encode>
void expectRoundTrips(const std::array<CodeRow<Value>, N>& table, Decode decode, Encode encode) {
  // All 256 bytes are tried, so decode accepting a byte with no row, or refusing a byte that has
  // one, stops at the ASSERT.
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const auto row = std::find_if(table.begin(), table.end(),
                                  [byte](const CodeRow<Value>& r) { return r.code == byte; });
    const auto value = decode(byte);
    ASSERT_EQ(value.has_value(), row != table.end()) << "code " << code;
    if (value) {
      EXPECT_EQ(*value, row->value) << "code " << code;
      // encode must return that very byte, so two rows sharing one value would fail for one of
      // them.
      EXPECT_EQ(encode(*value), byte) << "code " << code;
    }
  }
}

TEST(CodeTables, EveryCodeDecodesToItsRowAndBack) {
  expectRoundTrips(kFilterCodes, filterLevelOfCode, filterCodeOf);
  expectRoundTrips(kGenerationCodes, generationModeOfCode, generationCodeOf);
  expectRoundTrips(kOutputCodes, outputTypeOfCode, outputCodeOf);
  // speedCodeOf returns an optional, so the lambda unwraps it; it only runs on a speed just
  // decoded from the table.
  expectRoundTrips(kSpeedCodes, speedOfCode, [](int baud) { return *speedCodeOf(baud); });
}

// The codes a sensor stores, as the page field maps give them.
TEST(CodeTables, CodesOnTheLine) {
  // Filter codes step by ten, unlike the FilterByte nibbles 0x0F, 0x0A, 0x05, 0x00, so 0x0F has no
  // row here.
  const std::vector<std::pair<FilterLevel, std::uint8_t>> filters{
      {FilterLevel::Maximum, 30}, {FilterLevel::Medium, 20}, {FilterLevel::Minimum, 10}, {FilterLevel::Off, 0}};
  for (const auto& [level, code] : filters) EXPECT_EQ(filterCodeOf(level), code);

  const std::vector<std::pair<GenerationMode, std::uint8_t>> modes{
      {GenerationMode::None, 0}, {GenerationMode::Binary, 1}, {GenerationMode::Text, 2}};
  for (const auto& [mode, code] : modes) EXPECT_EQ(generationCodeOf(mode), code);

  const std::vector<std::pair<OutputType, std::uint8_t>> outputs{
      {OutputType::Analog, 10}, {OutputType::Frequency, 20}, {OutputType::FrequencyPullUp, 21}};
  for (const auto& [type, code] : outputs) EXPECT_EQ(outputCodeOf(type), code);

  const std::vector<std::pair<int, std::uint8_t>> speeds{
      {9600, 5}, {19200, 7}, {38400, 8}, {57600, 9}, {115200, 10}};
  for (const auto& [baud, code] : speeds) EXPECT_EQ(speedCodeOf(baud), code);
  // A baud rate without a row yields no code.
  EXPECT_FALSE(speedCodeOf(4800).has_value());

  // A FilterByte nibble is no FilterCode.
  EXPECT_FALSE(filterLevelOfCode(0x0F).has_value());
}

// Only the two frequency types go back through frequencyOutput, which takes just the pull-up flag,
// so Analog is skipped there.
TEST(CodeTables, OutputTypeCarriesThePullUp) {
  struct Case {
    OutputType type;
    bool frequency, pullUp;
  };
  const Case cases[] = {
      {OutputType::Analog, false, false},
      {OutputType::Frequency, true, false},
      {OutputType::FrequencyPullUp, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{outputCodeOf(c.type)});
    EXPECT_EQ(isFrequencyOutput(c.type), c.frequency);
    EXPECT_EQ(hasPullUp(c.type), c.pullUp);
    if (c.frequency) {
      EXPECT_EQ(frequencyOutput(c.pullUp), c.type);
    }
  }
}

}  // namespace
}  // namespace orv
