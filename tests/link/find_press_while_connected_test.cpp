// The find-device button pressed while a sensor is connected does nothing, also when the sensor
// is lost right after the press: the disconnect state stays as the disconnect routine left it.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "link/link_thread.h"
#include "link/poll.h"
#include "poll_harness.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
constexpr auto kWait = 10s;  // generous: only a failure waits this long

TEST(FindPressWhileConnected, IsNotKeptForAfterTheConnectionIsLost) {
  LinkHarness h;
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  h.usePorts({sim.portPath()});
  LinkThread* linkThread = nullptr;  // set before any task can run
  std::atomic<bool> pressTaken{false};
  Operations ops;
  // Between two status reads of the poll loop, with connected still 1: pressed, then the cable is
  // pulled, so that the very next read loses the sensor.
  ops.runTask = [&](Link&, Task) {
    pressTaken = linkThread->requestSearch();
    sim.hangUp();
  };
  LinkThread thread(h.state, h.ui, h.settings, ops, h.pause);
  linkThread = &thread;
  ASSERT_TRUE(thread.requestSearch());
  ASSERT_TRUE(h.ui.waitUntil([&] { return h.state.connected.load() && !thread.busy(); }, kWait));

  addWriteSettingsTask(h.state);

  // A search kept for later would hold busy() until it has been served, look and banner included.
  ASSERT_TRUE(h.ui.waitUntil([&] { return !h.state.connected && !thread.busy(); }, kWait));
  thread.shutdown();
  EXPECT_TRUE(pressTaken);
  EXPECT_EQ(h.ui.banner(), Banner::NotConnected);
  EXPECT_EQ(h.ui.findLook(), FindLook::Idle);
  const auto looks = h.ui.findLooks();
  EXPECT_EQ(std::count(looks.begin(), looks.end(), FindLook::Busy), 1) << "only the search that connected";
}

}  // namespace
}  // namespace orv
