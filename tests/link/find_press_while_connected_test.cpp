// The find-device button pressed while a sensor is connected does nothing, also when the sensor
// is lost right after the press: the disconnect state stays as the disconnect routine left it.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "link/link_thread.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
constexpr auto kWait = 10s;  // generous: only a failure waits this long

TEST(FindPressWhileConnected, IsNotKeptForAfterTheConnectionIsLost) {
  LinkHarness h;
  SimulatorOptions options = simOptions(SimFamily::ADDRESSED);
  options.firmware = 194;  // every status read waits out the read timeout: time to press and pull
  SensorSimulator sim(options);
  h.usePorts({sim.portPath()});
  LinkThread thread(h.state, h.ui, h.settings, h.ops, h.pause);
  ASSERT_TRUE(thread.requestSearch());
  ASSERT_TRUE(h.ui.waitUntil([&] { return h.state.Connect.load() && !thread.busy(); }, kWait));

  // Inside a status read of the poll loop: pressed, then the cable is pulled.
  const Bytes request = statusRequest(sim.address());
  const auto statusReads = [&] {
    const auto frames = sim.framesReceived();
    return std::count(frames.begin(), frames.end(), request);
  };
  const auto before = statusReads();
  ASSERT_TRUE(h.ui.waitUntil([&] { return statusReads() > before; }, kWait));
  EXPECT_TRUE(thread.requestSearch());
  sim.hangUp();

  ASSERT_TRUE(h.ui.waitUntil([&] { return !h.state.Connect && !thread.busy(); }, kWait));
  std::this_thread::sleep_for(200ms);  // a search served late would show by now
  EXPECT_FALSE(thread.busy());
  EXPECT_EQ(h.ui.banner(), 1);
  EXPECT_EQ(h.ui.findLook(), FindLook::Idle);
  const auto looks = h.ui.findLooks();
  EXPECT_EQ(std::count(looks.begin(), looks.end(), FindLook::Busy), 1) << "only the search that connected";
  thread.shutdown();
}

}  // namespace
}  // namespace orv
