// The settings write and the calibration tasks as the queue runs them: the form read once as the
// task starts, and the outcome each returns beside the banners it shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "calibration/calibration_tasks.h"
#include "calibration/operations.h"
#include "calibration/settings_write.h"
#include "connected_sensor.h"

namespace orv {
namespace {

// One queued-task path: setUp changes the simulator or the form, and the test compares the
// outcome, the banners shown during the task, the connection state afterwards and how many times
// the form was read.
struct TaskCase {
  const char* name;
  SimFamily family;
  Task task;
  std::function<void(SensorSimulator&, RecordingDisplay&)> setUp;  // after the fill
  WriteOutcome outcome;
  std::vector<Banner> banners;
  bool connected;
  int formReads;  // during the task
};
// Lets gtest print the case name instead of the struct's bytes.
void PrintTo(const TaskCase& c, std::ostream* os) { *os << c.name; }

class QueuedTask : public ConnectedSensor, public ::testing::WithParamInterface<TaskCase> {};

// The order is connect, fill, then setUp, so setUp edits override the filled form; the counts are
// taken before the task so that only the task's own banners and reads are compared.
TEST_P(QueuedTask, ReturnsTheOutcomeTheBannersShow) {
  const TaskCase& c = GetParam();
  connect(c.family);
  fillForm();
  if (c.setUp) c.setUp(sim(), ui);
  const std::size_t bannersBefore = ui.banners().size();
  const int readsBefore = ui.formReads();

  const WriteOutcome outcome = runCalibrationTask(link, c.task);

  EXPECT_EQ(outcome, c.outcome);
  const std::vector<Banner> banners = ui.banners();
  // Only the banners added after bannersBefore are compared.
  EXPECT_EQ(std::vector<Banner>(banners.begin() + static_cast<std::ptrdiff_t>(bannersBefore), banners.end()),
            c.banners);
  EXPECT_EQ(state.connected, c.connected);
  // endsConnection must agree with the simulated state: an outcome ends the connection exactly
  // when the case expects it to be disconnected.
  EXPECT_EQ(endsConnection(outcome), !c.connected);
  EXPECT_EQ(ui.formReads() - readsBefore, c.formReads);
}

// Simulator faults: a password the form doesn't send, answers cut one byte short of kPageRead or
// down to four bytes, and a wrong check byte.
void wrongPassword(SensorSimulator& s, RecordingDisplay&) { s.setPassword("00000000"); }
void shortPage2(SensorSimulator& s, RecordingDisplay&) { s.cutAnswersTo(kPageRead - 1); }
void wrongCheckByte(SensorSimulator& s, RecordingDisplay&) { s.setWrongCheckByte(true); }
void shortAnswers(SensorSimulator& s, RecordingDisplay&) { s.cutAnswersTo(4); }

// Builds a setUp that types one field's text after the form is filled; field and text are captured
// by value.
std::function<void(SensorSimulator&, RecordingDisplay&)> entry(Field field, const char* text) {
  return [field, text](SensorSimulator&, RecordingDisplay& ui) { ui.setText(field, u8(text)); };
}

// In these cases, counter tasks read the form 0 times and entry and settings tasks read it once;
// Digital settings paths show no banners, and a rejected "-5" empty entry ends disconnected.
INSTANTIATE_TEST_SUITE_P(
    Paths, QueuedTask,
    ::testing::Values(
        TaskCase{"AddressedWriteSettings",
                 SimFamily::Addressed,
                 Task::WriteSettings,
                 {},
                 WriteOutcome::Written,
                 {Banner::SettingsWritten, Banner::Stable},
                 true,
                 1},
        TaskCase{"AddressedBadAddress",
                 SimFamily::Addressed,
                 Task::WriteSettings,
                 entry(Field::address, "0"),
                 WriteOutcome::BadAddress,
                 {Banner::SettingsWritten, Banner::Stable, Banner::WrongParameter, Banner::Stable},
                 true,
                 1},
        TaskCase{"AddressedUnconfirmed",
                 SimFamily::Addressed,
                 Task::WriteSettings,
                 wrongCheckByte,
                 WriteOutcome::NotConfirmed,
                 {Banner::SettingsWritten, Banner::Stable},
                 true,
                 1},
        // The second read is the disconnect's: its empty level bar takes off the frequency offset.
        TaskCase{"AddressedShortAnswer",
                 SimFamily::Addressed,
                 Task::WriteSettings,
                 shortAnswers,
                 WriteOutcome::SensorLost,
                 {Banner::NotConnected},
                 false,
                 2},
        TaskCase{
            "DigitalWriteSettings", SimFamily::Digital, Task::WriteSettings, {}, WriteOutcome::Written, {}, true, 1},
        TaskCase{"DigitalRefused",
                 SimFamily::Digital,
                 Task::WriteSettings,
                 wrongPassword,
                 WriteOutcome::Refused,
                 {},
                 true,
                 1},
        TaskCase{"AnalogWriteSettings",
                 SimFamily::Analog,
                 Task::WriteSettings,
                 {},
                 WriteOutcome::Written,
                 {Banner::SettingsWritten, Banner::Stable},
                 true,
                 1},
        TaskCase{"AddressedFullFromEntry",
                 SimFamily::Addressed,
                 Task::FullFromEntry,
                 entry(Field::fullValue, "30000"),
                 WriteOutcome::Written,
                 {Banner::SettingsWritten, Banner::Stable},
                 true,
                 1},
        TaskCase{"DigitalEmptyFromEntryBadEntry",
                 SimFamily::Digital,
                 Task::EmptyFromEntry,
                 entry(Field::emptyValue, "-5"),
                 WriteOutcome::BadEntry,
                 {Banner::NotConnected},
                 false,
                 1},
        TaskCase{"AnalogEmptyFromEntry",
                 SimFamily::Analog,
                 Task::EmptyFromEntry,
                 entry(Field::emptyValue, "1200"),
                 WriteOutcome::Written,
                 {},
                 true,
                 1},
        TaskCase{"DigitalEmptyFromCounterUnreadable",
                 SimFamily::Digital,
                 Task::EmptyFromCounter,
                 shortPage2,
                 WriteOutcome::Unreadable,
                 {},
                 true,
                 0},
        TaskCase{"AnalogFullFromCounterRefused",
                 SimFamily::Analog,
                 Task::FullFromCounter,
                 wrongPassword,
                 WriteOutcome::Refused,
                 {Banner::PleaseWait},
                 true,
                 0},
        TaskCase{"AddressedEmptyFromCounter",
                 SimFamily::Addressed,
                 Task::EmptyFromCounter,
                 {},
                 WriteOutcome::Written,
                 {Banner::SettingsWritten, Banner::Stable},
                 true,
                 0}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// Edits the address entry when the write shows "installed", as a user typing while it runs.
class EditingDisplay : public RecordingDisplay {
 public:
  // Records the banner first, then on the first SettingsWritten types "77" into the address, as if
  // the user edited the form while the write was running.
  void showBanner(Banner state) override {
    RecordingDisplay::showBanner(state);
    if (state == Banner::SettingsWritten && !edited_) {
      edited_ = true;
      setText(Field::address, "77");
    }
  }

 private:
  // Limits the edit to once, so later banners leave the field alone.
  bool edited_ = false;
};

class WriteWhileEdited : public ConnectedSensor {};

TEST_F(WriteWhileEdited, SendsTheFormAsItStoodWhenTheWriteStarted) {
  // The sensor answers at address 9, while the form will ask for 12.
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  options.address = 9;
  connect(options);
  fillForm();
  EditingDisplay editing;
  // Copies the filled form into the editing display so that only the address differs from a normal
  // write.
  for (const Field f : {Field::range, Field::selfGeneration, Field::frequencyOutput, Field::thermalCompensation})
    editing.setNumber(f, ui.number(f));
  editing.setText(Field::filterLevel, ui.text(Field::filterLevel));
  editing.setText(Field::address, "12");
  // Same port, state and settings, but with the editing display as the form, so its mid-write edit
  // reaches the write.
  Link edited{port, state, editing, pause, settings, ops};

  writeSettings(edited);

  // The address read at the start (12) is sent, not the one typed meanwhile (77).
  const std::vector<Bytes> frames = heard();
  // The new address is asked before anything is written: nothing may answer there.
  ASSERT_EQ(frames.size(), 3u);
  // frames[1] is not checked; the first frame queries firmware at 12 and the third moves the
  // sensor from 9 to 12 under settings.writeGuard.
  EXPECT_EQ(frames[0], firmwareQuery(12));
  EXPECT_EQ(frames[2], setAddress(9, settings.writeGuard, 12));
  // The state follows the address that was sent, not the one typed during the write.
  EXPECT_EQ(state.sensorAddress, 12);
  EXPECT_EQ(editing.banners(),
            (std::vector<Banner>{Banner::SettingsWritten, Banner::Stable, Banner::AddressChange, Banner::Stable}));
  EXPECT_EQ(editing.text(Field::address), "77");  // the edit stays for the next write
}

}  // namespace
}  // namespace orv
