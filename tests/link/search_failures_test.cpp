// Searches that end without a connection, and the cases in which a search does nothing.

#include <gtest/gtest.h>

#include "link/search.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

// With an empty port list the search shows the no-ports banner, and the find button goes busy and
// then back to idle.
TEST(SearchEnds, NoOpenablePortShowsNoPortsAndTheIdleLook) {
  LinkHarness h;
  h.usePorts({});
  findSensor(h.link);
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::NoPorts});
  EXPECT_EQ(h.ui.findLooks(), (std::vector{FindLook::Busy, FindLook::Idle}));
  EXPECT_FALSE(h.state.connected);
}

TEST(SearchEnds, UnknownFamilyLetterStopsAtThatPort) {
  SimulatorOptions odd = simOptions(SimFamily::Digital);
  SensorSimulator first(odd);
  Page page0 = first.page(0);
  // Overwrites the first byte of page 0 with a letter no family uses.
  page0[0] = 'X';
  first.setPage(0, page0);
  SensorSimulator second(simOptions(SimFamily::Analog));

  LinkHarness h;
  h.usePorts({first.portPath(), second.portPath()});
  // The first port answers with that page, so the search stops there. The port is closed, no
  // family or layout is set, and the second sensor hears nothing.
  findSensor(h.link);

  EXPECT_EQ(h.state.family, SensorFamily::None);
  EXPECT_FALSE(h.state.connected);
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::NotConnected});
  EXPECT_EQ(h.ui.findLook(), FindLook::Idle);
  EXPECT_TRUE(h.ui.layouts().empty());
  EXPECT_FALSE(h.port.isOpen());
  EXPECT_TRUE(heardBytes(second).empty()) << "no port after the answering one is tried";
}

TEST(SearchEnds, At9600NoProbeIsSentAndAnAddressedSensorIsNeverFound) {
  std::vector<std::unique_ptr<SensorSimulator>> sensors;
  std::vector<std::string> ports;
  for (int i = 0; i < 2; ++i) {
    SimulatorOptions o = simOptions(SimFamily::Addressed);
    // Both sensors run at 9600 and the form asks for 9600 as well, so the line speeds match and
    // only the search's own choice can skip them.
    o.speed = 9600;
    sensors.push_back(std::make_unique<SensorSimulator>(o));
    ports.push_back(sensors.back()->portPath());
  }
  LinkHarness h;
  h.usePorts(ports);
  h.ui.setNumber(Field::lineSpeed, 9600);
  findSensor(h.link);

  // Each sensor hears only the page 0 read. At this speed the search sends no probe, so an
  // addressed sensor never answers and both ports are passed over.
  for (const auto& sensor : sensors) EXPECT_EQ(heardBytes(*sensor), joined({kReadPage0}));
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::NotConnected});
  EXPECT_FALSE(h.state.connected);
}

TEST(SearchEnds, FixedPortIsTheOnlyOneTried) {
  SensorSimulator lower(simOptions(SimFamily::Digital));
  SensorSimulator fixed(simOptions(SimFamily::Analog));
  LinkHarness h;
  h.usePorts({lower.portPath(), fixed.portPath()});
  // A port named in the fixed port field is the only one searched, so the lower port in the list
  // hears nothing.
  h.ui.setText(Field::fixedPort, QString::fromStdString(fixed.portPath()));
  findSensor(h.link);

  EXPECT_TRUE(h.state.connected);
  EXPECT_EQ(h.state.family, SensorFamily::Analog);
  EXPECT_TRUE(heardBytes(lower).empty());
}

TEST(SearchEnds, PortThatCannotBeOpenedEndsTheSearchQuietly) {
  SensorSimulator sensor(simOptions(SimFamily::Analog));
  LinkHarness h;
  h.usePorts({sensor.portPath()});
  // With kNoPortEntry in the fixed port field nothing reaches the sensor. No banner is shown, and
  // Busy is the only look recorded.
  h.ui.setText(Field::fixedPort, kNoPortEntry);
  findSensor(h.link);

  EXPECT_TRUE(h.ui.banners().empty());
  EXPECT_EQ(h.ui.findLooks(), std::vector{FindLook::Busy});
  EXPECT_FALSE(h.state.connected);
  EXPECT_TRUE(heardBytes(sensor).empty());
}

TEST(SearchEnds, WrongFirmwareCheckByteLeavesTheButtonIdleAndThePortClosed) {
  SensorSimulator sensor(simOptions(SimFamily::Addressed));
  // The sensor answers with a wrong check byte. The family is still recorded as Addressed, but the
  // firmware stays kNoFirmware, no banner is shown and the port is closed again.
  sensor.setWrongCheckByte(true);
  LinkHarness h;
  h.usePorts({sensor.portPath()});
  findSensor(h.link);

  EXPECT_FALSE(h.state.connected);
  EXPECT_TRUE(h.ui.banners().empty());
  EXPECT_EQ(h.ui.findLooks(), (std::vector{FindLook::Busy, FindLook::Idle}));
  EXPECT_FALSE(h.port.isOpen());
  EXPECT_EQ(h.state.family, SensorFamily::Addressed);
  EXPECT_EQ(h.state.firmware, kNoFirmware);

  // After the fault is cleared, a second search on the same harness connects, so the failed search
  // left nothing behind that blocks it.
  sensor.clearFaults();
  findSensor(h.link);
  EXPECT_TRUE(h.state.connected);
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::Connected});
}

TEST(SearchEnds, FindDeviceWhileConnectedDoesNothing) {
  SensorSimulator sensor(simOptions(SimFamily::Analog));
  LinkHarness h;
  h.usePorts({sensor.portPath()});
  // attach makes the harness connected on this port, so findSensor returns without changing the
  // button look or sending anything.
  h.attach(sensor, SensorFamily::Analog);
  findSensor(h.link);

  EXPECT_TRUE(h.ui.findLooks().empty());
  EXPECT_TRUE(h.state.formFilled);
  EXPECT_TRUE(h.port.isOpen());
  EXPECT_TRUE(heardBytes(sensor).empty());
}

}  // namespace
}  // namespace orv
