// Status reads that fail: which end the connection through the disconnect routine, which keep it,
// and the ANALOG recovery that reopens the port.

#include <gtest/gtest.h>

#include <functional>

#include "link/diagnostics.h"
#include "link/forwarding_port.h"
#include "link/poll.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

// Drives readStatus into failing status reads, each family on its own fault, through a real port
// on the simulator's pseudo-terminal, and checks which faults end the connection and which keep
// it. ADDRESSED makes one request, so silence, a ten-byte answer or an unknown firmware
// disconnects at once, while a wrong check byte only logs a diagnostic. DIGITAL tries the data
// read three times, or once when the line itself fails. ANALOG shows SettingsWritten and reopens
// the port for each fault, disconnects on the third or when a reopen fails, and disconnects
// without reopening when the answers are short. expectDisconnected is the shared end state,
// FailingReads injects read errors, and onSensorLost is checked to be repeatable.
void expectDisconnected(LinkHarness& h) {
  EXPECT_EQ(h.ui.banner(), Banner::NotConnected);
  EXPECT_FALSE(h.state.connected);
  EXPECT_FALSE(h.port.isOpen());
  EXPECT_EQ(h.ui.findLook(), FindLook::Idle);
  for (Label l : {Label::counter, Label::level, Label::temperature}) EXPECT_EQ(h.ui.label(l), "0");
}

// Counts whole received frames equal to `frame` in length and bytes, so a request the simulator
// heard split over two frames is not counted.
std::size_t heardCount(const SensorSimulator& sim, std::span<const std::uint8_t> frame) {
  std::size_t n = 0;
  for (const Bytes& f : sim.framesReceived())
    if (std::equal(f.begin(), f.end(), frame.begin(), frame.end())) ++n;
  return n;
}

// Reads fail with a line error while `failReads` is above zero; everything else passes through.
class FailingReads : public ForwardingPort {
 public:
  // Holds the wrapped port by reference only; the harness still owns it and it must outlive this
  // wrapper.
  explicit FailingReads(SerialPort& port) : ForwardingPort(port) {}
  int failReads = 0;

  // Each call spends one failure, so failReads = 3 fails the first three reads and lets the fourth
  // through; `out` is cleared so no bytes from an earlier read look like an answer.
  PortError read(std::size_t n, std::vector<std::uint8_t>& out) override {
    if (failReads > 0) {
      --failReads;
      out.clear();
      return PortError::Io;
    }
    return ForwardingPort::read(n, out);
  }
};

// ---- ADDRESSED ----

TEST(AddressedStatusFails, SilentSensorDisconnects) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  // Frequency output is ticked so the zeroed level bar is drawn with the frequency-mode offset
  // checked below.
  h.ui.setNumber(Field::frequencyOutput, 1);
  sim.setSilent(true);

  readStatus(h.link);

  expectDisconnected(h);
  // The empty bar of frequency mode: (0 - 300) / 40.95.
  EXPECT_NEAR(h.ui.levelBar(), -300 / 40.95, 1e-9);
  // One request only: a silent ADDRESSED sensor gets no retry before the disconnect.
  EXPECT_EQ(heardCount(sim, statusRequest(1)), 1u);
}

TEST(AddressedStatusFails, WrongCheckByteShowsNothingAndKeepsTheConnection) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  sim.setWrongCheckByte(true);
  DiagnosticCapture diagnostics;

  readStatus(h.link);

  EXPECT_TRUE(h.state.connected);
  EXPECT_TRUE(h.port.isOpen());
  // Nothing reaches the display: no label is written and no banner is shown.
  EXPECT_TRUE(h.ui.labelHistory().empty());
  EXPECT_TRUE(h.ui.banners().empty());
  EXPECT_TRUE(diagnostics.contains("status check byte mismatch"));
}

TEST(AddressedStatusFails, TenByteAnswerDisconnects) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  sim.cutAnswersTo(10);

  readStatus(h.link);

  expectDisconnected(h);
}

TEST(AddressedStatusFails, UnknownFirmwareVersionDisconnects) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  // The sensor answers normally; the unknown firmware held in state alone ends the connection.
  h.state.firmware = kNoFirmware;

  readStatus(h.link);

  expectDisconnected(h);
}

// ---- DIGITAL ----

struct DigitalFault {
  const char* name;
  std::function<void(SensorSimulator&)> apply;
  std::size_t dataReads;  // attempts made before the disconnect
};
void PrintTo(const DigitalFault& c, std::ostream* os) { *os << c.name; }

class DigitalStatusFails : public ::testing::TestWithParam<DigitalFault> {};

TEST_P(DigitalStatusFails, Disconnects) {
  const DigitalFault& c = GetParam();
  SensorSimulator sim(simOptions(SimFamily::Digital));
  LinkHarness h;
  h.attach(sim, SensorFamily::Digital);
  c.apply(sim);

  readStatus(h.link);

  expectDisconnected(h);
  EXPECT_EQ(heardCount(sim, kDataReadRequest), c.dataReads);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DigitalStatusFails,
    ::testing::Values(
        DigitalFault{"Silent", [](SensorSimulator& s) { s.setSilent(true); }, 3},
        DigitalFault{"WrongCheckBytes", [](SensorSimulator& s) { s.setWrongCheckByte(true); }, 3},
        // The line goes away with the first request: a port error ends the read at once.
        DigitalFault{"LineGone", [](SensorSimulator& s) { s.dropLineAfter(0); }, 1}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// ---- ANALOG ----

TEST(AnalogStatusRecovers, PortClosedUnderItIsReopenedAndTheReadGoesOn) {
  SensorSimulator sim(simOptions(SimFamily::Analog));
  sim.setCalibration(1000, 3000);
  sim.setCounter(2000);
  LinkHarness h;
  h.attach(sim, SensorFamily::Analog);
  h.port.close();  // as the port-list refresh does

  readStatus(h.link);

  EXPECT_TRUE(h.state.connected);
  EXPECT_TRUE(h.port.isOpen());
  // The reopen shows SettingsWritten, and the counter then moves to 2000, which is new, so
  // Stabilising and Stable follow.
  EXPECT_EQ(h.ui.banners(), (std::vector<Banner>{Banner::SettingsWritten, Banner::Stabilising, Banner::Stable}));
  // 50% comes from the calibration: (2000 - 1000) / (3000 - 1000) = 0.5.
  EXPECT_EQ(h.ui.label(Label::level), "50%");
}

struct AnalogFault {
  const char* name;
  int failingReads;
  std::uint32_t empty;
  std::uint32_t full;
};
void PrintTo(const AnalogFault& c, std::ostream* os) { *os << c.name; }

class AnalogStatusFaults : public ::testing::TestWithParam<AnalogFault> {};

TEST_P(AnalogStatusFaults, ThreeFaultsReopenEachTimeThenDisconnect) {
  const AnalogFault& c = GetParam();
  SensorSimulator sim(simOptions(SimFamily::Analog));
  sim.setCalibration(c.empty, c.full);
  LinkHarness h;
  // The wrapper sits between the Link and the harness port; the Link built on it shares the
  // harness state and display, and readStatus must be given this `link`, not h.link, for the
  // errors to be injected.
  FailingReads line(h.port);
  line.failReads = c.failingReads;
  Link link{line, h.state, h.ui, h.pause, h.settings, h.ops};
  h.attach(sim, SensorFamily::Analog);
  h.state.lastCounter = static_cast<int>(sim.counter());  // no stabilisation banner in between

  readStatus(link);

  EXPECT_EQ(h.ui.banners(), (std::vector<Banner>{Banner::SettingsWritten, Banner::SettingsWritten,
                                                 Banner::SettingsWritten, Banner::NotConnected}));
  expectDisconnected(h);
  // Every fault costs one page-2 read; the third fault disconnects with no fourth read.
  EXPECT_EQ(heardCount(sim, kReadPage2), 3u);
}

INSTANTIATE_TEST_SUITE_P(Faults, AnalogStatusFaults,
                         ::testing::Values(AnalogFault{"ReadErrors", 3, 1000, 3000},
                                           AnalogFault{"EqualCalibrationPoints", 0, 2000, 2000}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

TEST(AnalogStatusFails, ReopenFailureDisconnectsAtOnce) {
  SensorSimulator sim(simOptions(SimFamily::Analog));
  LinkHarness h;
  h.attach(sim, SensorFamily::Analog);
  // Once the simulator hangs up, the first reopen fails, so a single SettingsWritten precedes the
  // disconnect.
  sim.hangUp();

  readStatus(h.link);

  EXPECT_EQ(h.ui.banners(), (std::vector<Banner>{Banner::SettingsWritten, Banner::NotConnected}));
  expectDisconnected(h);
}

TEST(AnalogStatusFails, ThreeShortAnswersDisconnectWithoutReopening) {
  SensorSimulator sim(simOptions(SimFamily::Analog));
  LinkHarness h;
  h.attach(sim, SensorFamily::Analog);
  sim.setSilent(true);

  readStatus(h.link);

  // No SettingsWritten here: short answers are retried on the open port and never reopen it.
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::NotConnected});
  expectDisconnected(h);
  EXPECT_EQ(heardCount(sim, kReadPage2), 3u);
}

// ---- the disconnect routine ----

TEST(DisconnectRoutine, TwiceIsLikeOnceAndOnlyStatusStaysQueued) {
  SensorSimulator sim(simOptions(SimFamily::Digital));
  LinkHarness h;
  h.attach(sim, SensorFamily::Digital);
  // Both write tasks are aimed at the lost sensor and are dropped; Status stays queued for the
  // next connection.
  h.state.queue.append({Task::WriteSettings, Task::Status, Task::EmptyFromEntry});
  h.state.sensorAddress = 7;
  h.state.level = 1234;
  h.state.lastCounter = 40000;
  h.state.stabilisationRun = 3;

  onSensorLost(h.link);
  const auto labelsOnce = h.ui.labelHistory().size();
  onSensorLost(h.link);

  expectDisconnected(h);
  // The second call writes the same labels again, so the history doubles rather than the call
  // being skipped.
  EXPECT_EQ(h.ui.labelHistory().size(), 2 * labelsOnce);
  EXPECT_EQ(h.ui.levelBars(), (std::vector{0.0, 0.0}));
  EXPECT_EQ(h.state.queue.snapshot(), std::deque{Task::Status}) << "writes meant for the lost sensor are dropped";
  // Only the connection, the port and the display are reset; the form flag, family, address, level
  // and stabilisation counters keep their values.
  EXPECT_TRUE(h.state.formFilled);
  EXPECT_EQ(h.state.family, SensorFamily::Digital);
  EXPECT_EQ(h.state.sensorAddress, 7);
  EXPECT_EQ(h.state.level, 1234);
  EXPECT_EQ(h.state.lastCounter, 40000);
  EXPECT_EQ(h.state.stabilisationRun, 3);
}

}  // namespace
}  // namespace orv
