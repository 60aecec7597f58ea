// The settings fill from what each family's sensor reports, codes outside the tables included.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "connected_sensor.h"

namespace orv {
namespace {

// A plain fixture for the tests that need no parameter rows.
class SettingsFill : public ConnectedSensor {};

// ---- ADDRESSED ----

struct AddressedCase {
  const char* name;
  // Given to setModeFilter as the two bytes of the status record that set range, generation,
  // frequency output, thermal compensation and filter.
  std::uint8_t mode, filter;
  // form before: range, selfGeneration, frequencyOutput, thermalCompensation, filterLevel
  int d0, g0, f0, t0;
  const char* s0;
  // form after
  int d, g, f, t;
  const char* s;
  // The expected levelUnit text; tankReadingUnit must be the same without its last character, so
  // "Hz:" gives "Hz".
  const char* levelCaption;
};
void PrintTo(const AddressedCase& c, std::ostream* os) { *os << c.name; }

class AddressedFill : public ConnectedSensor, public ::testing::WithParamInterface<AddressedCase> {};

// In each row the form starts with the opposite of every value the record sets, so each field it
// fills visibly changes; the row with no meaning for its bytes keeps the starting values instead.
TEST_P(AddressedFill, FollowsTheRecordAndKeepsWhatHasNoRow) {
  const AddressedCase& c = GetParam();
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  // Address 9 differs from the simulator's default, so the "9" in the address field can only come
  // from the record.
  options.address = 9;
  connect(options);
  sim().setCalibration(17183, 48854);
  sim().setModeFilter(c.mode, c.filter);
  ui.setNumber(Field::range, c.d0);
  ui.setNumber(Field::selfGeneration, c.g0);
  ui.setNumber(Field::frequencyOutput, c.f0);
  ui.setNumber(Field::thermalCompensation, c.t0);
  ui.setText(Field::filterLevel, u8(c.s0));

  fillSettingsForm(link, statusAnswer());

  EXPECT_EQ(ui.text(Field::address), "9");
  EXPECT_EQ(ui.text(Field::emptyValue), "17183");
  EXPECT_EQ(ui.text(Field::fullValue), "48854");
  EXPECT_EQ(ui.number(Field::range), c.d);
  EXPECT_EQ(ui.number(Field::selfGeneration), c.g);
  EXPECT_EQ(ui.number(Field::frequencyOutput), c.f);
  EXPECT_EQ(ui.number(Field::thermalCompensation), c.t);
  EXPECT_EQ(ui.text(Field::filterLevel), u8(c.s));
  EXPECT_EQ(ui.label(Label::levelUnit), u8(c.levelCaption));
  EXPECT_EQ(ui.label(Label::tankReadingUnit), u8(c.levelCaption).chopped(1));
  // state.wideRange must agree with the range box, including in the row where the mode byte has no
  // row and the range is left as the form had it.
  EXPECT_EQ(state.wideRange, c.d);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, AddressedFill,
    ::testing::Values(
        AddressedCase{"WideFrequencyThermalOff", 0x84, 0x8A, 0, 1, 0, 1, "Максимальная", 1, 0, 1, 0, "Средняя", "Hz:"},
        AddressedCase{"NarrowSelfGeneration", 0x10, 0x0F, 1, 0, 1, 0, "Отключена", 0, 1, 0, 1, "Максимальная", "N:"},
        // 0x94 is no mode: the captions and range follow the form as it stands. The high nibble 3
        // is no thermal setting; the low nibble 0 still sets the filter.
        AddressedCase{"UnknownModeAndNibble", 0x94, 0x30, 1, 0, 1, 1, "Средняя", 1, 0, 1, 1, "Отключена", "Hz:"}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// ---- DIGITAL ----

struct DigitalCase {
  const char* name;
  // The three codes are placed at frame offsets 5, 6 and 8 of page 2 by the test body.
  std::uint8_t speedCode, generationCode, filterCode;
  std::optional<int> speed;  // nullopt: no row, the speed and its label stay
  const char* generation;
  const char* filter;
};
void PrintTo(const DigitalCase& c, std::ostream* os) { *os << c.name; }

class DigitalFill : public ConnectedSensor, public ::testing::WithParamInterface<DigitalCase> {};

TEST_P(DigitalFill, FollowsPage2AndKeepsWhatHasNoRow) {
  const DigitalCase& c = GetParam();
  connect(SimFamily::Digital);
  // Writes from frame offset 4: address 5, then the speed and generation codes, an interval of 40
  // and the filter code; the helper subtracts kPageDataAt to find each byte in the page.
  setPageBytes(2, 4, {5, c.speedCode, c.generationCode, 40, c.filterCode});
  // Little-endian two-byte minimum at frame offsets 9 and 10, followed by the maximum at 11 and
  // 12.
  setPageNumber(2, 9, 2, 100);
  setPageNumber(2, 11, 2, 3000);
  sim().setCalibration(1000, 50000);
  state.sensorAddress = 33;  // the data answer's address wins over page offset 4

  fillSettingsForm(link, statusAnswer());

  EXPECT_EQ(ui.text(Field::address), "33");
  EXPECT_EQ(ui.text(Field::minimum), "100");
  EXPECT_EQ(ui.text(Field::maximum), "3000");
  EXPECT_EQ(ui.text(Field::generationInterval), "40");
  EXPECT_EQ(ui.text(Field::emptyValue), "1000");
  EXPECT_EQ(ui.text(Field::fullValue), "50000");
  EXPECT_EQ(ui.text(Field::generationMode), u8(c.generation));
  EXPECT_EQ(ui.text(Field::filterLevel), u8(c.filter));
  // With no row the line speed keeps kDefaultBaud, which the fixture's constructor set.
  EXPECT_EQ(ui.number(Field::lineSpeed), c.speed.value_or(kDefaultBaud));
  // The speed label is only set when the code matched a row, so a code without one leaves no
  // label.
  EXPECT_EQ(ui.hasLabel(Label::speed), c.speed.has_value());
  if (c.speed) {
    EXPECT_EQ(ui.label(Label::speed), QString::number(*c.speed));
  }
}

// Codes 6, 7 and 15 have no rows; the expected "Нет" and "Максимальная" are the constructor's
// starting values, kept as they were.
INSTANTIATE_TEST_SUITE_P(
    Codes, DigitalFill,
    ::testing::Values(DigitalCase{"Known", 9, 2, 10, 57600, "Символьная", "Минимальная"},
                      DigitalCase{"WithoutRows", 6, 7, 15, std::nullopt, "Нет", "Максимальная"}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// ---- ANALOG ----

struct AnalogCase {
  const char* name;
  std::uint8_t outputType;
  const char* type;  // outputType afterwards (the form starts at "Аналоговый", 4095, 0)
  const char* maxD;
  const char* minD;
  std::optional<bool> pullUpShown;  // nullopt: not touched
  // The expected tick of the pull-up box after the fill.
  int pullUp;
  const char* maxCaption;  // "" when not set
};
void PrintTo(const AnalogCase& c, std::ostream* os) { *os << c.name; }

class AnalogFill : public ConnectedSensor, public ::testing::WithParamInterface<AnalogCase> {};

TEST_P(AnalogFill, FollowsTheOutputType) {
  const AnalogCase& c = GetParam();
  connect(SimFamily::Analog);
  // A value no row produces, so the WithoutRow case shows the output type left as it was.
  ui.setText(Field::outputType, "-");
  ui.setNumber(Field::pullUp, 1);  // a check box: ticked, so that clearing it shows
  setPageBytes(2, 8, {10});  // "Минимальная"
  // The output type byte at frame offset 19 picks both the layout and the captions.
  setPageBytes(2, 19, {c.outputType});
  setPageNumber(2, 20, 2, 205);   // 1.0
  setPageNumber(2, 22, 2, 4000);  // 19.5
  // Frequency limits at frame offsets 28 to 31, two bytes each, filled whatever the output type.
  setPageNumber(2, 28, 2, 50);
  setPageNumber(2, 30, 2, 1500);
  sim().setCalibration(1000, 50000);

  fillSettingsForm(link, statusAnswer());

  EXPECT_EQ(ui.text(Field::filterLevel), u8("Минимальная"));
  EXPECT_EQ(ui.text(Field::emptyValue), "1000");
  EXPECT_EQ(ui.text(Field::fullValue), "50000");
  // All four stored limits are filled in every row; only maximum and minimum change with the
  // output type.
  EXPECT_EQ(ui.text(Field::analogMinimum), "1.0");
  EXPECT_EQ(ui.text(Field::analogMaximum), "19.5");
  EXPECT_EQ(ui.text(Field::frequencyMinimum), "50");
  EXPECT_EQ(ui.text(Field::frequencyMaximum), "1500");
  EXPECT_EQ(ui.text(Field::outputType), u8(c.type));
  EXPECT_EQ(ui.text(Field::maximum), u8(c.maxD));
  EXPECT_EQ(ui.text(Field::minimum), u8(c.minD));
  EXPECT_EQ(ui.number(Field::pullUp), c.pullUp);
  const auto shown = ui.shownCalls();
  // A known output type shows or hides the pull-up check exactly once; a type with no row touches
  // no control.
  if (c.pullUpShown) {
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(Control::pullUpCheck, *c.pullUpShown));
  } else {
    EXPECT_TRUE(shown.empty());
  }
  EXPECT_EQ(ui.label(Label::maximumCaption), u8(c.maxCaption));
}

// Codes 21 and 20 are both frequency output and differ only in the pull-up tick; code 10 hides the
// box but leaves its tick at 1, and code 15 keeps "-", 4095 and 0 from the starting form.
INSTANTIATE_TEST_SUITE_P(OutputTypes, AnalogFill,
                         ::testing::Values(AnalogCase{"FrequencyPullUp", 21, "Частотный", "1500", "50", true, 1,
                                                      "Максимальное показание:\n(100 - 2000)"},
                                           AnalogCase{"FrequencyNoPullUp", 20, "Частотный", "1500", "50", true, 0,
                                                      "Максимальное показание:\n(100 - 2000)"},
                                           AnalogCase{"Analog", 10, "Аналоговый", "19.5", "1.0", false, 1,
                                                      "Максимальное показание:\n(5 - 20)"},
                                           AnalogCase{"WithoutRow", 15, "-", "4095", "0", std::nullopt, 1, ""}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// The same connection is filled twice with different output types, so the second fill must replace
// the caption from the first.
TEST_F(SettingsFill, AnalogCaptionsMatchTheOutputType) {
  connect(SimFamily::Analog);
  setPageBytes(2, 19, {21});
  fillSettingsForm(link, statusAnswer());
  EXPECT_EQ(ui.label(Label::minimumCaption), u8("Минимальное показание:\n(30 - 1900)"));
  setPageBytes(2, 19, {10});
  fillSettingsForm(link, statusAnswer());
  EXPECT_EQ(ui.label(Label::minimumCaption), u8("Минимальное показание:\n(0 - 15)"));
}

// ---- answers too short for the fields ----

struct ShortCase {
  const char* name;
  SimFamily family;
  std::size_t bytes;  // one short of what the fill needs
};
void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

class ShortAnswerFill : public ConnectedSensor, public ::testing::WithParamInterface<ShortCase> {};

// cutAnswersTo shortens every simulator answer; the assertion below confirms the cut reached the
// answer the fill receives.
TEST_P(ShortAnswerFill, FillsNothing) {
  connect(GetParam().family);
  sim().cutAnswersTo(GetParam().bytes);
  const Bytes answer = statusAnswer();
  ASSERT_EQ(answer.size(), GetParam().bytes);

  fillSettingsForm(link, answer);

  // These fields were never set by the fixture, so an empty text shows that the fill wrote none of
  // them.
  for (Field f : {Field::address, Field::emptyValue, Field::fullValue, Field::analogMaximum, Field::frequencyMaximum})
    EXPECT_EQ(ui.text(f), "") << static_cast<int>(f);
  // The maximum keeps the constructor's "4095", so a short answer leaves even preset fields alone.
  EXPECT_EQ(ui.text(Field::maximum), "4095");
  // No label was set and no control shown or hidden, so a short answer changes nothing at all.
  EXPECT_TRUE(ui.labelHistory().empty());
  EXPECT_TRUE(ui.shownCalls().empty());
}

// For Analog the frequency maximum sits at frame offsets 30 and 31, which needs 32 bytes, so a
// 31-byte answer cuts off its last byte.
INSTANTIATE_TEST_SUITE_P(Families, ShortAnswerFill,
                         ::testing::Values(ShortCase{"Addressed", SimFamily::Addressed, 22},
                                           ShortCase{"Digital", SimFamily::Digital, 18},
                                           ShortCase{"Analog", SimFamily::Analog, 31}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
