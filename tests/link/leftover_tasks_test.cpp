// Writes queued for a sensor end with its connection: the next sensor found never gets them.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "link/link_thread.h"
#include "link/poll.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
constexpr auto kWait = 10s;  // generous: only a failure waits this long

constexpr std::uint8_t kFirstAddress = 5;
constexpr std::uint8_t kNextAddress = 9;

std::size_t statusReads(const SensorSimulator& sim, std::uint8_t address) {
  const auto frames = sim.framesReceived();
  return static_cast<std::size_t>(std::count(frames.begin(), frames.end(), statusRequest(address)));
}

TEST(LeftoverTasks, SettingsWriteQueuedAsTheSensorIsLostNeverReachesTheNextSensor) {
  LinkHarness h;
  SimulatorOptions options = simOptions(SimFamily::Addressed);
  options.address = kFirstAddress;
  SensorSimulator sim(options);
  h.usePorts({sim.portPath()});

  // Link thread only; read by the test after the thread has been joined or through atomics.
  std::atomic<bool> installQueued{false};
  std::atomic<int> installRuns{0};
  Operations ops;
  ops.runTask = [&](Link& link, Task task) {
    if (task == Task::FullFromCounter) {
      // The cable is pulled during a calibration, and the user presses "Установить" meanwhile.
      sim.hangUp();
      addWriteSettingsTask(link.state);
      installQueued = link.state.queue.contains(Task::WriteSettings);
    } else if (task == Task::WriteSettings) {
      // As the settings write does: the form still holds the first sensor's address.
      ++installRuns;
      send(link, setAddress(link.state.sensorAddress, link.settings.writeGuard, kFirstAddress));
    }
  };
  LinkThread thread(h.state, h.ui, h.settings, ops, h.pause);

  ASSERT_TRUE(thread.requestSearch());
  // Past the search's own status read and one of the poll loop: "status" now stays ahead of any
  // task the user adds, so the Install below is queued behind the read that finds the loss.
  ASSERT_TRUE(h.ui.waitUntil([&] { return h.state.connected && statusReads(sim, kFirstAddress) >= 2; }, kWait));
  h.state.queue.appendWhile(h.state.connected, {Task::FullFromCounter});
  ASSERT_TRUE(h.ui.waitUntil([&] { return !h.state.connected && !thread.busy(); }, kWait));
  ASSERT_TRUE(installQueued) << "the write was queued while connected";

  // Another sensor on the same port.
  sim.setAddress(kNextAddress);
  sim.reconnect();
  sim.clearLog();
  ASSERT_TRUE(thread.requestSearch());
  ASSERT_TRUE(h.ui.waitUntil([&] { return h.state.connected && statusReads(sim, kNextAddress) >= 2; }, kWait));
  thread.shutdown();

  EXPECT_EQ(h.state.sensorAddress, kNextAddress);
  EXPECT_EQ(installRuns, 0);
  EXPECT_EQ(sim.address(), kNextAddress) << "the leftover write re-addressed the new sensor";
  const auto frames = sim.framesReceived();
  EXPECT_EQ(std::count(frames.begin(), frames.end(),
                       setAddress(kNextAddress, h.settings.writeGuard, kFirstAddress)),
            0);
  EXPECT_EQ(h.state.queue.snapshot(), std::deque{Task::Status});
}

}  // namespace
}  // namespace orv
