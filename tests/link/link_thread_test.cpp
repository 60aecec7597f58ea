// The link thread end to end: requests from the test thread, the search and the poll loop on
// the link thread, refusals while busy, the port-list refresh while connected, and shutdown.

#include <gtest/gtest.h>

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/forwarding_port.h"
#include "link/link_thread.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
constexpr auto kWait = 10s;  // generous: only a failure waits this long

// What the test can see of the port the link thread makes and owns.
struct PortProbe {
  std::atomic<bool> open{false};
  std::atomic<int> closes{0};
  std::atomic<bool> made{false};
};

class TrackedPort : public ForwardingPort {
 public:
  explicit TrackedPort(std::shared_ptr<PortProbe> probe)
      : ForwardingPort(std::make_unique<QtSerialPort>()), probe_(std::move(probe)) {
    probe_->made = true;
  }

  PortError open() override {
    const PortError e = ForwardingPort::open();
    probe_->open = isOpen();
    return e;
  }
  void close() override {
    ForwardingPort::close();
    probe_->open = false;
    ++probe_->closes;
  }

 private:
  std::shared_ptr<PortProbe> probe_;
};

class LinkThreadTest : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& ports) {
    settings.scanSystemPorts = false;
    settings.extraPorts = ports;
    ui.setNumber(Field::lineSpeed, kDefaultBaud);
    ui.setText(Field::filterLevel, kMaximumFilter);
    thread = std::make_unique<LinkThread>(state, ui, settings, ops, pause,
                                          [p = probe] { return std::make_unique<TrackedPort>(p); });
  }
  bool waitFor(const std::function<bool()>& predicate) { return ui.waitUntil(predicate, kWait); }
  // Connected, and the search that connected has handed over to the poll loop (until then a
  // port-list request is refused as the search's).
  bool connected() {
    return waitFor([&] { return state.connected.load() && !thread->busy(); });
  }

  RecordingDisplay ui;
  Settings settings;
  AppState state;
  Operations ops;
  Pause pause{kTestPauseScale};
  std::shared_ptr<PortProbe> probe = std::make_shared<PortProbe>();
  std::unique_ptr<LinkThread> thread;
};

TEST_F(LinkThreadTest, SearchConnectsAndThePollLoopReachesStability) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  start({sim.portPath()});

  ASSERT_TRUE(thread->requestSearch());
  // The search waits a read timeout for page 0: everything touching the port is refused meanwhile.
  EXPECT_TRUE(thread->busy());
  EXPECT_FALSE(thread->requestSearch());
  EXPECT_FALSE(thread->requestPortList());
  EXPECT_FALSE(thread->requestJob([](Link&) {}));

  ASSERT_TRUE(waitFor([&] { return ui.banner() == Banner::Stable; }));
  EXPECT_EQ(ui.banners(), (std::vector<Banner>{Banner::Connected, Banner::Stabilising, Banner::Stable}));
  EXPECT_TRUE(state.connected);
  EXPECT_FALSE(thread->busy());
  EXPECT_FALSE(thread->requestJob([](Link&) {})) << "no restore while connected";

  // Find-device while connected does nothing.
  const auto looks = ui.findLooks().size();
  EXPECT_TRUE(thread->requestSearch());
  ASSERT_TRUE(waitFor([&] { return !thread->busy(); }));
  EXPECT_EQ(ui.findLooks().size(), looks);
  EXPECT_TRUE(state.connected);
}

TEST_F(LinkThreadTest, PortListRefreshWhileConnectedEndsAnAddressedConnection) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  start({sim.portPath()});
  ASSERT_TRUE(thread->requestSearch());
  ASSERT_TRUE(connected());

  ASSERT_TRUE(thread->requestPortList());
  ASSERT_TRUE(waitFor([&] { return !state.connected; }));

  EXPECT_EQ(ui.banner(), Banner::NotConnected);
  EXPECT_EQ(ui.findLook(), FindLook::Idle);
  EXPECT_FALSE(probe->open);
  EXPECT_EQ(ui.entries(Field::restorePort), QStringList{QString::fromStdString(sim.portPath())});
}

TEST_F(LinkThreadTest, JobRunsOnTheLinkThreadAndAConnectionItLeavesIsPolled) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  start({sim.portPath()});
  std::atomic<bool> onOtherThread{false};
  const auto testThread = std::this_thread::get_id();

  // As a firmware restore ends: the sensor answers as ADDRESSED and the job declares it.
  ASSERT_TRUE(thread->requestJob([&](Link& link) {
    onOtherThread = std::this_thread::get_id() != testThread;
    link.port.setName(sim.portPath());
    ASSERT_EQ(link.port.open(), PortError::None);
    link.state.family = SensorFamily::Addressed;
    link.state.sensorAddress = 1;
    link.state.firmware = 195;
    link.state.connected = true;
  }));

  const Bytes request = statusRequest(1);
  ASSERT_TRUE(waitFor([&] {
    std::size_t n = 0;
    for (const Bytes& f : sim.framesReceived()) n += f == request;
    return n >= 2;
  }));
  EXPECT_TRUE(onOtherThread);
}

enum class Moment { Connected, Searching, InStatusRead };
void PrintTo(Moment m, std::ostream* os) {
  *os << (m == Moment::Connected ? "connected" : m == Moment::Searching ? "searching" : "in a status read");
}

class ShutdownTest : public LinkThreadTest, public ::testing::WithParamInterface<Moment> {};

TEST_P(ShutdownTest, ReturnsAndClosesThePort) {
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  // Below 195 every status read waits out the read timeout.
  if (GetParam() == Moment::InStatusRead) options.firmware = 194;
  SensorSimulator sim(options);
  if (GetParam() == Moment::Searching) sim.setSilent(true);
  start({sim.portPath()});
  ASSERT_TRUE(thread->requestSearch());

  switch (GetParam()) {
    case Moment::Connected:
      ASSERT_TRUE(connected());
      break;
    case Moment::Searching:
      ASSERT_TRUE(waitFor([&] { return !heardBytes(sim).empty(); }));
      break;
    case Moment::InStatusRead: {
      ASSERT_TRUE(connected());
      const std::size_t before = sim.framesReceived().size();
      ASSERT_TRUE(waitFor([&] { return sim.framesReceived().size() > before; }));
      break;
    }
  }

  thread->shutdown();

  EXPECT_TRUE(probe->made);
  EXPECT_FALSE(probe->open);
  EXPECT_GE(probe->closes, 1);
  EXPECT_FALSE(thread->requestSearch());
  EXPECT_FALSE(thread->requestPortList());
  thread->shutdown();  // a second call is harmless
}

INSTANTIATE_TEST_SUITE_P(Moments, ShutdownTest,
                         ::testing::Values(Moment::Connected, Moment::Searching, Moment::InStatusRead),
                         [](const auto& testParam) {
                           switch (testParam.param) {
                             case Moment::Connected: return std::string("Connected");
                             case Moment::Searching: return std::string("Searching");
                             case Moment::InStatusRead: return std::string("InStatusRead");
                           }
                           return std::string();
                         });

// Collects Qt's messages from every thread while it lives (one at a time). Kept as std::string,
// made on the thread that logs, so that no QString is shared between threads.
class QtMessages {
 public:
  QtMessages() {
    std::lock_guard lock(mutex);
    active = this;
    previous_ = qInstallMessageHandler(&record);
  }
  ~QtMessages() {
    qInstallMessageHandler(previous_);
    std::lock_guard lock(mutex);
    active = nullptr;
  }
  std::vector<std::string> all() const {
    std::lock_guard lock(mutex);
    return messages_;
  }
  bool any(const std::string& part) const {
    const auto m = all();
    return std::any_of(m.begin(), m.end(), [&](const std::string& s) { return s.find(part) != std::string::npos; });
  }

 private:
  static void record(QtMsgType, const QMessageLogContext&, const QString& message) {
    const std::string text = message.toStdString();
    std::lock_guard lock(mutex);
    if (active) active->messages_.push_back(text);
  }

  static inline std::mutex mutex;
  static inline QtMessages* active = nullptr;  // guarded by mutex
  std::vector<std::string> messages_;          // guarded by mutex
  QtMessageHandler previous_ = nullptr;
};

TEST(LinkThreadQt, SearchAndPollOnTheRealPortRaiseNoSocketNotifierWarning) {
  QtMessages messages;
  LinkHarness h;
  SensorSimulator sim(simOptions(SimFamily::Digital));
  h.usePorts({sim.portPath()});
  LinkThread thread(h.state, h.ui, h.settings, h.ops, h.pause);  // the QSerialPort of the app

  // The handler hears the link thread at all.
  ASSERT_TRUE(thread.requestJob([](Link&) { qWarning("link thread here"); }));
  ASSERT_TRUE(h.ui.waitUntil([&] { return !thread.busy(); }, kWait));
  ASSERT_TRUE(thread.requestSearch());
  const auto dataReads = [&] {
    const auto frames = sim.framesReceived();
    return std::count_if(frames.begin(), frames.end(), [](const Bytes& f) {
      return std::equal(f.begin(), f.end(), kDataReadRequest.begin(), kDataReadRequest.end());
    });
  };
  // The search's status read and one of the poll loop.
  ASSERT_TRUE(h.ui.waitUntil([&] { return h.state.connected && dataReads() >= 2; }, kWait));
  thread.shutdown();

  EXPECT_TRUE(messages.any("link thread here"));
  EXPECT_FALSE(messages.any("QSocketNotifier"));
}

TEST_F(LinkThreadTest, GoneDisplayEndsTheThreadAndClosesThePort) {
  SensorSimulator sim(simOptions(SimFamily::Digital));
  start({sim.portPath()});
  ASSERT_TRUE(thread->requestSearch());
  ASSERT_TRUE(connected());

  ui.setGone();

  ASSERT_TRUE(waitFor([&] { return probe->closes >= 1 && !probe->open; }));
  EXPECT_TRUE(waitFor([&] { return !thread->requestPortList(); })) << "nobody is left to serve requests";
}

}  // namespace
}  // namespace orv
