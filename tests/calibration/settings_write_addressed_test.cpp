// The settings write of an ADDRESSED sensor: the parameter bytes, the answer check and the
// network address change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calibration/settings_write.h"
#include "connected_sensor.h"
#include "link/poll.h"

namespace orv {
namespace {

const std::string kAnswerRight = "Ответ на установку параметра пришел верный";
const std::string kAnswerWrong = "НЕ верный Ответ! на установку параметра";

class AddressedWrite : public ConnectedSensor {
 protected:
  void connectAt(std::uint8_t address) {
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = address;
    connect(options);
    fillForm();
  }
  Bytes parametersFrame(std::uint8_t address, std::uint8_t mode, std::uint8_t filter) const {
    return setParameters(address, settings.writeGuard, mode, filter);
  }
};

TEST_F(AddressedWrite, FrequencyOutputWinsOverSelfGeneration) {
  connectAt(9);
  ui.setNumber(Field::range, 0);
  ui.setNumber(Field::selfGeneration, 1);
  ui.setNumber(Field::frequencyOutput, 1);
  ui.setNumber(Field::thermalCompensation, 0);
  ui.setText(Field::filterLevel, u8("Средняя"));

  writeSettings(link);

  EXPECT_EQ(heard(), std::vector<Bytes>{parametersFrame(9, 0x04, 0x8A)});
  EXPECT_EQ(ui.number(Field::selfGeneration), 0);
  EXPECT_EQ(sim().modeByte(), 0x04);
  EXPECT_EQ(sim().filterByte(), 0x8A);
  EXPECT_TRUE(diags.contains(kAnswerRight));
  EXPECT_EQ(ui.banners(),
            (std::vector<Banner>{Banner::SettingsWritten, Banner::Stable}));  // the entry still shows 9: no change
  expectConnected();
}

class InvalidAddressEntry : public AddressedWrite, public ::testing::WithParamInterface<const char*> {};

TEST_P(InvalidAddressEntry, ShowsWrongParameterAndTheOldAddressAndSendsNothing) {
  connectAt(9);
  ui.setText(Field::address, u8(GetParam()));

  writeSettings(link);

  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0][2], kCmdSetParameters);
  EXPECT_EQ(ui.banners(),
            (std::vector<Banner>{Banner::SettingsWritten, Banner::Stable, Banner::WrongParameter, Banner::Stable}));
  EXPECT_EQ(ui.text(Field::address), "9");
  EXPECT_EQ(state.sensorAddress, 9);
  EXPECT_EQ(sim().address(), 9);
  expectConnected();
}

INSTANTIATE_TEST_SUITE_P(Entries, InvalidAddressEntry, ::testing::Values("0", "256", "12a", "", " 9"));

struct AddressChange {
  const char* name;
  std::uint8_t sensorAt;
  const char* entry;
  std::uint8_t sent;
  bool asked;  // whether anything answering at the new address was asked for first
};
void PrintTo(const AddressChange& c, std::ostream* os) { *os << c.name; }

class ValidAddressEntry : public AddressedWrite, public ::testing::WithParamInterface<AddressChange> {};

TEST_P(ValidAddressEntry, SendsTheNewAddressAndTalksToIt) {
  const AddressChange& c = GetParam();
  connectAt(c.sensorAt);
  ui.setText(Field::address, c.entry);

  writeSettings(link);

  ASSERT_EQ(heard().size(), c.asked ? 3u : 2u);
  if (c.asked) {
    EXPECT_EQ(heard().front(), firmwareQuery(c.sent));
  }
  EXPECT_EQ(heard().back(), setAddress(c.sensorAt, settings.writeGuard, c.sent));
  EXPECT_EQ(ui.banners(),
            (std::vector<Banner>{Banner::SettingsWritten, Banner::Stable, Banner::AddressChange, Banner::Stable}));
  EXPECT_EQ(state.sensorAddress, c.sent);
  const Bytes status = statusAnswer();
  ASSERT_EQ(status.size(), kStatusRead);
  EXPECT_EQ(status[1], c.sent);
  expectConnected();
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ValidAddressEntry,
    ::testing::Values(AddressChange{"NewAddress", 9, "12", 12, true},
                      // The broadcast address, which every sensor answers, is not asked.
                      AddressChange{"Highest", 9, "255", 255, false},
                      // Compared as text, so leading zeros make a change that sends the same address.
                      AddressChange{"LeadingZeros", 7, "007", 7, false}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

struct AnswerFault {
  const char* name;
  std::function<void(SensorSimulator&)> fault;
  bool connectionKept;
  std::string diagnostic;  // "" : none of the two lines
};
void PrintTo(const AnswerFault& c, std::ostream* os) { *os << c.name; }

class SetParametersAnswer : public AddressedWrite, public ::testing::WithParamInterface<AnswerFault> {};

// A wrong answer is only reported; one too short to judge, or a dead line, ends the connection
// before the address change is sent.
TEST_P(SetParametersAnswer, DecidesWhetherTheWriteGoesOn) {
  const AnswerFault& c = GetParam();
  connectAt(9);
  ui.setText(Field::address, "12");
  c.fault(sim());

  writeSettings(link);

  const bool addressSent = !heardStartingWith({kRequestPrefix, 9, kCmdSetAddress}).empty();
  EXPECT_EQ(addressSent, c.connectionKept);
  if (c.connectionKept) {
    EXPECT_EQ(ui.banners(),
              (std::vector<Banner>{Banner::SettingsWritten, Banner::Stable, Banner::AddressChange, Banner::Stable}));
    expectConnected();
  } else {
    EXPECT_EQ(ui.banners(), std::vector<Banner>{Banner::NotConnected});
    expectDisconnected();
  }
  EXPECT_EQ(diags.contains(kAnswerRight), c.diagnostic == kAnswerRight);
  EXPECT_EQ(diags.contains(kAnswerWrong), c.diagnostic == kAnswerWrong);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SetParametersAnswer,
    ::testing::Values(
        AnswerFault{"WrongCheckByte", [](SensorSimulator& s) { s.setWrongCheckByte(true); }, true, kAnswerWrong},
        // Without its check byte the answer cannot match, but it is long enough to go on.
        AnswerFault{"FiveBytes", [](SensorSimulator& s) { s.cutAnswersTo(5); }, true, kAnswerWrong},
        AnswerFault{"FourBytes", [](SensorSimulator& s) { s.cutAnswersTo(4); }, false, ""},
        AnswerFault{"LineGone", [](SensorSimulator& s) { s.dropLineAfter(0); }, false, ""}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// Through the poll loop's task runner: the status read after the task refills the form.
TEST_F(AddressedWrite, TheStatusReadAfterTheTaskShowsWhatTheSensorTook) {
  connectAt(9);
  ui.setNumber(Field::range, 1);
  ui.setNumber(Field::frequencyOutput, 1);
  ui.setNumber(Field::thermalCompensation, 1);
  ui.setText(Field::filterLevel, u8("Отключена"));
  state.formFilled = true;

  processTask(link, Task::WriteSettings);
  EXPECT_FALSE(state.formFilled);
  ui.setNumber(Field::frequencyOutput, 0);  // edited after the write: the fill must put it back
  readStatus(link);

  EXPECT_TRUE(state.formFilled);
  EXPECT_EQ(sim().modeByte(), 0x84);
  EXPECT_EQ(ui.number(Field::frequencyOutput), 1);
  EXPECT_EQ(ui.label(Label::levelUnit), "Hz:");
  EXPECT_EQ(ui.text(Field::filterLevel), u8("Отключена"));
}

}  // namespace
}  // namespace orv
