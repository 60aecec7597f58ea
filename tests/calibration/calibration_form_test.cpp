// The calibration tab's buttons: which entries queue which tasks, and the values computed from
// the probe length.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "calibration/calibration_form.h"
#include "link/diagnostics.h"
#include "support/recording_display.h"

namespace orv {
namespace {

// The test literals are UTF-8; fromUtf8 makes sure the Cyrillic and the blanks reach the display
// unchanged.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Expected diagnostic lines, compared whole against what the press writes.
const std::string kEmptyAboveFull = "Пустой больше Полного!";
const std::string kOverLimit = "превышение допустимого значения!";
const std::string kNegative = "Отрицательное значение не допустимо!";

// One press of a button: the two entries, the edit mode, the button, the queue expected
// afterwards, and at most one diagnostic line.
struct ButtonCase {
  const char* name;
  const char* empty;
  const char* full;
  bool editMode;
  CalibrationButton button;
  std::deque<Task> queued;
  std::string diagnostic;  // empty: no line expected
};
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class CalibrationButtons : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(CalibrationButtons, CheckTheEntriesThenQueue) {
  const ButtonCase& c = GetParam();
  RecordingDisplay ui;
  AppState state;
  // The connection is set, so only the entries and the mode decide what is queued; the test
  // without a connection is further down.
  state.connected = true;
  ui.setText(Field::emptyValue, u8(c.empty));
  ui.setText(Field::fullValue, u8(c.full));
  ui.setNumber(Field::editMode, c.editMode ? 1 : 0);
  DiagnosticCapture diags;

  // The press is the only call between the setup and the checks, so every queued task and every
  // captured line comes from it.
  pressCalibrationButton(ui, state, c.button);

  // An empty diagnostic requires that no line is written at all.
  EXPECT_EQ(state.queue.snapshot(), c.queued);
  if (c.diagnostic.empty())
    EXPECT_TRUE(diags.lines().empty());
  else
    EXPECT_EQ(diags.lines(), std::vector<std::string>{c.diagnostic});
}

using B = CalibrationButton;
// In edit mode either button queues this pair, full first: FullBelowLimitEdit presses Empty and
// FullButtonEdit presses Full, and both expect it.
const std::deque<Task> kForcedPair{Task::FullFromEntry, Task::EmptyFromEntry};

// Equal entries, even both 0, are reported as empty above full. 16000000 is over the limit while
// 15999999 passes. A negative entry is reported even when empty is below full. Blanks and a
// leading + are accepted. "1e3" and an empty entry queue nothing and log nothing. An over-long
// number counts as over the limit. Outside edit mode each button queues only its own counter task.
INSTANTIATE_TEST_SUITE_P(
    Entries, CalibrationButtons,
    ::testing::Values(
        ButtonCase{"EmptyAboveFull", "500", "400", false, B::Full, {}, kEmptyAboveFull},
        ButtonCase{"EmptyAboveFullEdit", "500", "400", true, B::Empty, {}, kEmptyAboveFull},
        ButtonCase{"BothZero", "0", "0", false, B::Empty, {}, kEmptyAboveFull},
        ButtonCase{"BothZeroEdit", "0", "0", true, B::Empty, {}, kEmptyAboveFull},
        ButtonCase{"FullAtLimit", "0", "16000000", false, B::Full, {}, kOverLimit},
        ButtonCase{"FullAtLimitEdit", "0", "16000000", true, B::Empty, {}, kOverLimit},
        ButtonCase{"FullBelowLimit", "0", "15999999", false, B::Full, {Task::FullFromCounter}, ""},
        ButtonCase{"FullBelowLimitEdit", "0", "15999999", true, B::Empty, kForcedPair, ""},
        ButtonCase{"NegativeEmpty", "-5", "400", false, B::Empty, {}, kNegative},
        ButtonCase{"NegativeEmptyEdit", "-5", "400", true, B::Empty, {}, kNegative},
        ButtonCase{"BothNegativeEdit", "-500", "-400", true, B::Full, {}, kNegative},
        ButtonCase{"EmptyButton", "100", "400", false, B::Empty, {Task::EmptyFromCounter}, ""},
        ButtonCase{"FullButtonEdit", "100", "400", true, B::Full, kForcedPair, ""},
        ButtonCase{"SignAndBlanks", " +100 ", " 400", false, B::Full, {Task::FullFromCounter}, ""},
        ButtonCase{"NotANumber", "1e3", "400", false, B::Full, {}, ""},
        ButtonCase{"EmptyEntry", "", "400", true, B::Empty, {}, ""},
        ButtonCase{"Overlong", "0", "99999999999999999999999", false, B::Full, {}, kOverLimit}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// Without state.connected neither mode queues anything, whatever the entries hold.
TEST(CalibrationButton, QueuesNothingWithoutAConnection) {
  RecordingDisplay ui;
  AppState state;
  ui.setText(Field::emptyValue, "100");
  ui.setText(Field::fullValue, "400");
  for (int edit : {0, 1}) {
    ui.setNumber(Field::editMode, edit);
    pressCalibrationButton(ui, state, CalibrationButton::Empty);
  }
  EXPECT_TRUE(state.queue.empty());
}

// A probe length typed in, the text the field must hold afterwards, and the empty and full values
// the computation must show.
struct LengthCase {
  const char* name;
  const char* length;
  const char* lengthAfter;
  const char* empty;  // emptyValue afterwards ("-" as before)
  const char* full;
  std::string diagnostic;
};
void PrintTo(const LengthCase& c, std::ostream* os) { *os << c.name; }

class ProbeLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(ProbeLength, ComputesOrCorrectsTheEntry) {
  const LengthCase& c = GetParam();
  RecordingDisplay ui;
  // The "-" placeholders show whether the computation wrote the values or left them alone.
  ui.setText(Field::emptyValue, "-");
  ui.setText(Field::fullValue, "-");
  ui.setText(Field::probeLength, u8(c.length));
  DiagnosticCapture diags;

  calculateFullEmpty(ui);

  EXPECT_EQ(ui.text(Field::probeLength), u8(c.lengthAfter));
  EXPECT_EQ(ui.text(Field::emptyValue), u8(c.empty));
  EXPECT_EQ(ui.text(Field::fullValue), u8(c.full));
  if (c.diagnostic.empty())
    EXPECT_TRUE(diags.lines().empty());
  else
    EXPECT_EQ(diags.lines(), std::vector<std::string>{c.diagnostic});
}

const std::string kTooShort = "Длина меньше 15см не допустима";
const std::string kTooLong = "Длина больше 100см не рассчитывается";

// Lengths from 15 to 100 fill in both values. 14, a negative number or text resets the field to 0.
// 101 is corrected to 100. In each of these rejected cases the values stay "-" and one diagnostic
// line is written.
INSTANTIATE_TEST_SUITE_P(
    Lengths, ProbeLength,
    ::testing::Values(LengthCase{"Shortest", "15", "15", "20956", "31291", ""},
                      LengthCase{"Longest", "100", "100", "65958", "124597", ""},
                      // Exact halves go to the even neighbour, both ways.
                      LengthCase{"FullHalfDown", "31", "31", "29427", "48854", ""},
                      LengthCase{"EmptyHalfDown", "39", "39", "33662", "57636", ""},
                      LengthCase{"EmptyHalfUp", "23", "23", "25192", "40073", ""},
                      LengthCase{"TooShort", "14", "0", "-", "-", kTooShort},
                      LengthCase{"TooLong", "101", "100", "-", "-", kTooLong},
                      LengthCase{"NotANumber", "abc", "0", "-", "-", kTooShort},
                      LengthCase{"Negative", "-20", "0", "-", "-", kTooShort}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
