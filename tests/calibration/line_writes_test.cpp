// Writes to one sensor of a line of two: each goes to its address only, and an address where
// another sensor answers is refused before anything is written.

#include <gtest/gtest.h>

#include "calibration/calibration_tasks.h"
#include "calibration/settings_write.h"
#include "connected_sensor.h"

namespace orv {
namespace {

constexpr std::uint8_t kFirst = 1;
constexpr std::uint8_t kSecond = 2;

class LineWrites : public ConnectedSensor {
 protected:
  // Sensors at 1 and 2 on one line, as the line window's scan found them; connected to `address`.
  void connectOnLine(std::uint8_t address) {
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = kFirst;
    options.moreOnLine = {kSecond};
    connect(options);
    state.sensorAddress = address;
    state.line.set(port.name(), {LineSensor{SensorFamily::Addressed, kFirst, options.firmware, std::nullopt},
                                 LineSensor{SensorFamily::Addressed, kSecond, options.firmware, std::nullopt}});
    fillForm();
  }
};

TEST_F(LineWrites, SettingsWriteReachesOnlyTheAddressedSensor) {
  connectOnLine(kSecond);
  const std::uint8_t firstFilter = sim().filterByte();
  ui.setText(Field::filterLevel, u8("Минимальная"));
  ui.setNumber(Field::thermalCompensation, 0);

  EXPECT_EQ(writeSettings(link, readSettingsInput(ui, SensorFamily::Addressed)), WriteOutcome::Written);

  ASSERT_EQ(heard().size(), 1u);
  EXPECT_EQ(heard()[0][1], kSecond);
  EXPECT_NE(sim().lineSensor(0).filter, firstFilter);
  EXPECT_EQ(sim().filterByte(), firstFilter);
  expectConnected();
}

TEST_F(LineWrites, CalibrationReachesOnlyTheAddressedSensor) {
  connectOnLine(kSecond);
  const auto firstPoints = sim().calibration();
  // Between the second sensor's stored points, so that the new full point is a sound one.
  sim().setLineSensorCounter(0, 60000);
  const std::uint32_t secondCounter = sim().lineSensorCounter(0);
  ASSERT_NE(sim().lineSensor(0).full, secondCounter) << "the write must change something";

  EXPECT_EQ(calibrateFromCounter(link, CalibrationPoint::Full), WriteOutcome::Written);

  EXPECT_EQ(sim().lineSensor(0).full, secondCounter);
  EXPECT_EQ(sim().calibration().full, firstPoints.full);
  EXPECT_EQ(sim().calibration().empty, firstPoints.empty);
  for (const Bytes& frame : heard()) EXPECT_EQ(frame[1], kSecond);
}

struct TakenCase {
  const char* name;
  bool scanned;  // the line window's scan knows the other sensor
  bool wrongCheckByte;
};

void PrintTo(const TakenCase& c, std::ostream* os) { *os << c.name; }

class AddressTaken : public LineWrites, public ::testing::WithParamInterface<TakenCase> {};

// The address is asked on the line before anything is written: whatever answers there, cleanly or
// not, and whether or not a scan has seen it, keeps the sensor where it is.
TEST_P(AddressTaken, IsRefusedAfterOneFirmwareQuery) {
  const TakenCase& c = GetParam();
  connectOnLine(kSecond);
  if (!c.scanned) state.line.clear();
  sim().setWrongCheckByte(c.wrongCheckByte);
  ui.setText(Field::address, "1");

  EXPECT_EQ(writeSettings(link, readSettingsInput(ui, SensorFamily::Addressed)), WriteOutcome::AddressTaken);

  EXPECT_EQ(heard(), std::vector<Bytes>{firmwareQuery(kFirst)});
  EXPECT_EQ(ui.banners(), (std::vector<Banner>{Banner::WrongParameter, Banner::Stable}));
  EXPECT_EQ(ui.text(Field::address), "2");
  EXPECT_TRUE(diags.contains("адрес 1 уже занят на линии"));
  EXPECT_EQ(state.sensorAddress, kSecond);
  EXPECT_EQ(sim().lineSensor(0).address, kSecond);
  expectConnected();
}

INSTANTIATE_TEST_SUITE_P(Line, AddressTaken,
                         ::testing::Values(TakenCase{"Scanned", true, false}, TakenCase{"NeverScanned", false, false},
                                           TakenCase{"GarbledAnswer", false, true}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST_F(LineWrites, FreeAddressIsTakenAndTheLineKnowsTheMove) {
  connectOnLine(kSecond);
  ui.setText(Field::address, "7");

  writeSettings(link, readSettingsInput(ui, SensorFamily::Addressed));

  EXPECT_EQ(sim().lineSensor(0).address, 7);
  EXPECT_EQ(sim().address(), kFirst);
  std::vector<int> kept;
  for (const LineSensor& s : state.line.sensors()) kept.push_back(s.address);
  EXPECT_EQ(kept, (std::vector<int>{kFirst, 7}));
}

}  // namespace
}  // namespace orv
