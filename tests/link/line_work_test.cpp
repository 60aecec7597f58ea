// The line's work on the link: the scan kept in the line roster, connecting to one sensor of the
// line without the broadcast probe, and the poll pass that also reads the line's other sensors.

#include <gtest/gtest.h>

#include <mutex>

#include "link/line_work.h"
#include "link/poll.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

class LineDisplay : public RecordingDisplay {
 public:
  void showLineSensor(const LineSensor& sensor) override {
    std::lock_guard lock(mutex_);
    read_.push_back(sensor);
  }
  std::vector<LineSensor> read() const {
    std::lock_guard lock(mutex_);
    return read_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<LineSensor> read_;
};

class LineWork : public ::testing::Test {
 protected:
  LineWork() : h(std::make_unique<LineDisplay>()) {
    SimulatorOptions options = simOptions(SimFamily::Addressed);
    options.address = 1;
    options.moreOnLine = {2};
    sim = std::make_unique<SensorSimulator>(options);
    sim->setLevel(1500);
    sim->setLineSensorLevel(0, 2500);
  }

  LineDisplay& shown() { return static_cast<LineDisplay&>(h.ui); }

  // `asked` is the port the request names; scannedPort the one the scan says it ran on.
  LineScan scan(std::uint8_t from, std::uint8_t to, const std::string& asked = {}) {
    LineScanRequest request;
    request.port = asked.empty() ? sim->portPath() : asked;
    request.from = from;
    request.to = to;
    LineScan result;
    request.done = [&](const std::string& port, const LineScan& s, PortError e) {
      EXPECT_EQ(e, PortError::None);
      scannedPort = port;
      result = s;
    };
    scanLineOf(h.link, request);
    return result;
  }

  std::unique_ptr<SensorSimulator> sim;
  LinkHarness h;
  std::string scannedPort;
};

TEST_F(LineWork, ScanWithoutAConnectionOpensThePortAndClosesItAfter) {
  const LineScan found = scan(1, 3);
  ASSERT_EQ(found.sensors.size(), 2u);
  EXPECT_FALSE(h.port.isOpen());
  EXPECT_EQ(h.state.line.port(), sim->portPath());
  std::vector<int> kept;
  for (const LineSensor& s : h.state.line.sensors()) kept.push_back(s.address);
  EXPECT_EQ(kept, (std::vector<int>{1, 2}));
}

TEST_F(LineWork, ConnectsToTheChosenSensorWithoutTheProbe) {
  scan(1, 2);
  sim->clearLog();

  connectLineSensor(h.link, sim->portPath(), 2);

  ASSERT_TRUE(h.state.connected);
  EXPECT_EQ(h.state.sensorAddress, 2);
  EXPECT_EQ(h.state.family, SensorFamily::Addressed);
  EXPECT_EQ(h.ui.banners(), std::vector{Banner::Connected});
  EXPECT_EQ(h.ui.layouts(), std::vector{SensorFamily::Addressed});
  EXPECT_EQ(heardBytes(*sim), joined({statusRequest(2), firmwareQuery(2)}));
}

TEST_F(LineWork, AnAddressNobodyHasIsNoConnection) {
  connectLineSensor(h.link, sim->portPath(), 9);
  EXPECT_FALSE(h.state.connected);
  EXPECT_EQ(h.ui.banner(), Banner::NotConnected);
}

TEST_F(LineWork, EachPollPassAlsoReadsTheOtherSensorsOfTheLine) {
  scan(1, 2);
  connectLineSensor(h.link, sim->portPath(), 1);
  ASSERT_TRUE(h.state.connected);
  sim->clearLog();
  sim->setLineSensorLevel(0, 2600);

  readStatus(h.link);
  pollLineOthers(h.link, true);

  EXPECT_EQ(heardBytes(*sim), joined({statusRequest(1), statusRequest(2)}));
  EXPECT_EQ(h.ui.label(Label::level), "1500");
  const auto others = shown().read();
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].address, 2);
  ASSERT_TRUE(others[0].reading);
  EXPECT_GT(others[0].reading->counter, 0u);
  EXPECT_TRUE(h.state.connected);
}

// A table row of several sensors takes one published pass: the connected sensor's reading and
// the others' of that same pass, never an older one.
TEST_F(LineWork, APassIsPublishedOnlyWhenTheConnectedSensorAnsweredInIt) {
  scan(1, 2);
  connectLineSensor(h.link, sim->portPath(), 1);
  ASSERT_TRUE(h.state.connected);
  EXPECT_EQ(h.state.linePass.latest().pass, 0u) << "a new connection offers no pass";

  sim->setLineSensorLevel(0, 2600);
  readStatus(h.link);
  pollLineOthers(h.link, true);
  const LinePassSnapshot first = h.state.linePass.latest();
  EXPECT_GT(first.pass, 0u);
  EXPECT_EQ(first.connectedAddress, 1);
  EXPECT_EQ(first.connectedLevel, 1500);
  EXPECT_EQ(first.levelOf(2), 2600);
  EXPECT_EQ(first.levelOf(3), std::nullopt);

  // A pass without the connected sensor's reading publishes nothing: the last pass stays whole.
  sim->setLineSensorLevel(0, 2700);
  pollLineOthers(h.link, false);
  EXPECT_EQ(h.state.linePass.latest().pass, first.pass);
  EXPECT_EQ(h.state.linePass.latest().levelOf(2), 2600);

  // The roster keeps both sensors' calibration values as their status answers give them.
  sim->setCalibration(30000, 90000);
  readStatus(h.link);
  for (const LineSensor& s : h.state.line.sensors()) {
    SCOPED_TRACE(int(s.address));
    ASSERT_TRUE(s.reading);
    const std::uint32_t full = s.address == 1 ? 90000u : sim->lineSensor(0).full;
    const std::uint32_t empty = s.address == 1 ? 30000u : sim->lineSensor(0).empty;
    EXPECT_EQ(s.reading->full, full);
    EXPECT_EQ(s.reading->empty, empty);
  }

  // A lost sensor's pass is no longer offered.
  onSensorLost(h.link);
  EXPECT_EQ(h.state.linePass.latest().pass, 0u);
}

TEST_F(LineWork, ScanWhileConnectedUsesTheOpenPortAndKeepsTheConnection) {
  connectLineSensor(h.link, sim->portPath(), 1);
  ASSERT_TRUE(h.state.connected);
  // The request's port is not where the line is: the scan says which port it really ran on, so a
  // connection asked from its table goes there.
  const LineScan found = scan(1, 2, "/dev/orvanta-no-such-port");
  EXPECT_EQ(found.sensors.size(), 2u);
  EXPECT_EQ(scannedPort, sim->portPath());
  EXPECT_TRUE(h.port.isOpen());
  EXPECT_TRUE(h.state.connected);
}

}  // namespace
}  // namespace orv
