// The scan of a line over the simulator: several ADDRESSED sensors on one pseudo-terminal, the
// firmware query at each address, one status read of each found, and a paged sensor reported.

#include <gtest/gtest.h>

#include "link/line_scan.h"
#include "link/qt_serial_port.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

struct LineCase {
  const char* name;
  bool echo;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class TwoSensorLine : public ::testing::TestWithParam<LineCase> {
 protected:
  void SetUp() override {
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = 1;
    options.firmware = 194;  // the short record, for one of the two
    options.moreOnLine = {4};
    options.echo = GetParam().echo;
    sim = std::make_unique<SensorSimulator>(options);
    sim->setLevel(1000);
    sim->setTemperature(21);
    sim->setLineSensorLevel(0, 3000);
    port.setName(sim->portPath());
    ASSERT_EQ(port.open(), PortError::None);
  }

  std::unique_ptr<SensorSimulator> sim;
  QtSerialPort port;
};

TEST_P(TwoSensorLine, FindsEachAddressWithItsReadings) {
  LineScan scan;
  std::vector<std::uint8_t> tried;
  ASSERT_EQ(scanLine(port, 1, 6, [&](std::uint8_t a) { tried.push_back(a); return true; }, scan), PortError::None);

  EXPECT_EQ(tried, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(scan.stopped);
  EXPECT_TRUE(scan.garbled.empty());
  ASSERT_EQ(scan.sensors.size(), 2u);
  EXPECT_EQ(scan.sensors[0].address, 1);
  EXPECT_EQ(scan.sensors[0].firmware, 194);
  ASSERT_TRUE(scan.sensors[0].reading);
  EXPECT_EQ(scan.sensors[0].reading->level, 1000);
  EXPECT_EQ(scan.sensors[0].reading->temperature, 21);
  EXPECT_EQ(scan.sensors[1].address, 4);
  ASSERT_TRUE(scan.sensors[1].reading);
  EXPECT_EQ(scan.sensors[1].reading->level, 3000);
  EXPECT_EQ(scan.sensors[1].reading->counter, sim->lineSensorCounter(0));

  // One page-0 read, the firmware query at every address, then one status read of each found.
  Bytes expected(kReadPage0.begin(), kReadPage0.end());
  for (std::uint8_t a = 1; a <= 6; ++a) expected = joined({expected, firmwareQuery(a)});
  expected = joined({expected, statusRequest(1), statusRequest(4)});
  EXPECT_EQ(heardBytes(*sim), expected);
  EXPECT_EQ(port.readTimeout(), kReadTimeout) << "the port's own timeout is back";
}

TEST_P(TwoSensorLine, AnAddressBothAnswerIsGarbledNotFound) {
  LineScan scan;
  ASSERT_EQ(scanLine(port, 254, 255, {}, scan), PortError::None);
  EXPECT_TRUE(scan.sensors.empty());
  EXPECT_EQ(scan.garbled, std::vector<std::uint8_t>{255});
}

TEST_P(TwoSensorLine, StopsBeforeTheAddressRefused) {
  LineScan scan;
  ASSERT_EQ(scanLine(port, 1, 254, [](std::uint8_t a) { return a < 3; }, scan), PortError::None);
  EXPECT_TRUE(scan.stopped);
  ASSERT_EQ(scan.sensors.size(), 1u);
  EXPECT_EQ(scan.sensors[0].address, 1);
  EXPECT_EQ(heardBytes(*sim), joined({kReadPage0, firmwareQuery(1), firmwareQuery(2), statusRequest(1)}));
}

INSTANTIATE_TEST_SUITE_P(Adapters, TwoSensorLine,
                         ::testing::Values(LineCase{"Plain", false}, LineCase{"Echoing", true}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

// A paged sensor is alone on its line: no address is asked, and two firmware queries in a row are
// never taken for its password.
TEST(LineScan, PagedSensorOnTheLineIsAllItFinds) {
  SensorSimulator sim(simOptions(SimFamily::Digital));
  QtSerialPort port;
  port.setName(sim.portPath());
  ASSERT_EQ(port.open(), PortError::None);
  LineScan scan;
  ASSERT_EQ(scanLine(port, 1, 3, {}, scan), PortError::None);
  ASSERT_EQ(scan.sensors.size(), 1u);
  EXPECT_EQ(scan.sensors[0].family, SensorFamily::Digital);
  EXPECT_FALSE(scan.sensors[0].reading);
  EXPECT_TRUE(scan.garbled.empty());
  EXPECT_EQ(heardBytes(sim), Bytes(kReadPage0.begin(), kReadPage0.end()));
}

// Two sensors at one address give the same firmware answer, which passes, and collide on the
// status read: the address is garbled, not a sensor found.
TEST(LineScan, TwoSensorsAtOneAddressAreGarbledByTheirStatusAnswers) {
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  options.address = 1;
  options.moreOnLine = {3, 3};
  SensorSimulator sim(options);
  sim.setLineSensorLevel(0, 1500);
  sim.setLineSensorLevel(1, 3000);
  QtSerialPort port;
  port.setName(sim.portPath());
  ASSERT_EQ(port.open(), PortError::None);

  LineScan scan;
  ASSERT_EQ(scanLine(port, 1, 4, {}, scan), PortError::None);

  ASSERT_EQ(scan.sensors.size(), 1u);
  EXPECT_EQ(scan.sensors[0].address, 1);
  EXPECT_EQ(scan.garbled, std::vector<std::uint8_t>{3});
  EXPECT_EQ(heardBytes(sim), joined({kReadPage0, firmwareQuery(1), firmwareQuery(2), firmwareQuery(3),
                                     firmwareQuery(4), statusRequest(1), statusRequest(3)}));
}

// A paged sensor's page-0 answer at 9600 bit/s takes 72 ms; a wait made for 19200 ended before
// it, and its tail came in with whatever was asked next.
TEST(LineScan, WaitsFollowTheLineSpeed) {
  SimulatorOptions options = simOptions(SimFamily::Digital);
  options.speed = 9600;
  options.pacing = true;
  SensorSimulator sim(options);
  QtSerialPort port;
  port.setName(sim.portPath());
  ASSERT_EQ(port.setSpeed(9600), PortError::None);
  ASSERT_EQ(port.open(), PortError::None);

  LineScan scan;
  ASSERT_EQ(scanLine(port, 1, 3, {}, scan), PortError::None);
  ASSERT_EQ(scan.sensors.size(), 1u);
  EXPECT_EQ(scan.sensors[0].family, SensorFamily::Digital);

  ASSERT_TRUE(sim.waitForSent(1, std::chrono::seconds(2)));
  port.setReadTimeout(std::chrono::milliseconds(200));
  Bytes late;
  ASSERT_EQ(port.read(1, late), PortError::None);
  EXPECT_TRUE(late.empty()) << late.size() << " bytes of the answer outlasted the scan";
}

TEST(LineScan, LineThatGoesAwayIsAPortError) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  QtSerialPort port;
  port.setName(sim.portPath());
  ASSERT_EQ(port.open(), PortError::None);
  sim.hangUp();
  LineScan scan;
  EXPECT_NE(scanLine(port, 1, 3, {}, scan), PortError::None);
}

}  // namespace
}  // namespace orv
