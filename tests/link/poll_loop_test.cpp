// The poll loop and its task queue: the order in which queued tasks and status reads run, the
// form refill after a task, the end of the loop, and what the task buttons queue.

#include <gtest/gtest.h>

#include <string>

#include "link/poll.h"
#include "poll_harness.h"
#include "protocol/frames.h"

namespace orv {
namespace {

std::size_t statusRequestsHeard(const SensorSimulator& sim) {
  const Bytes request = statusRequest(sim.address());
  std::size_t n = 0;
  for (const Bytes& f : sim.framesReceived()) n += f == request;
  return n;
}

TEST(PollLoop, EachTaskRunsOnceAndTheStatusReadAfterItRefillsTheForm) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  h.state.queue.append({Task::Status, Task::WriteSettings, Task::WriteSettings});

  std::vector<std::string> events;
  h.ops.runTask = [&](Link& link, Task task) {
    events.push_back(std::string(taskName(task)) + (link.state.formFilled ? " with Set" : ""));
  };
  h.ops.fillSettingsForm = [&](Link& link, std::span<const std::uint8_t>) {
    events.push_back("fill");
    link.state.connected = false;  // ends the loop after this pass
  };

  pollLoop(h.link);

  EXPECT_EQ(events, (std::vector<std::string>{"Install", "Install", "fill"}));
  EXPECT_EQ(statusRequestsHeard(sim), 2u);
  EXPECT_EQ(h.state.queue.snapshot(), std::deque{Task::Status});
}

TEST(PollLoop, DisconnectInsideAPassStillQueuesStatusAndDropsTheWrites) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  h.state.queue.append({Task::Status, Task::WriteSettings});
  int tasks = 0;
  h.ops.runTask = [&](Link&, Task) { ++tasks; };
  sim.hangUp();

  pollLoop(h.link);

  EXPECT_FALSE(h.state.connected);
  EXPECT_EQ(h.ui.banner(), Banner::NotConnected);
  EXPECT_EQ(tasks, 0);
  EXPECT_EQ(h.state.queue.snapshot(), std::deque{Task::Status});
}

TEST(PollLoop, BetweenPassesRunsAtTheStartOfEveryPassWhileConnected) {
  SensorSimulator sim(simOptions(SimFamily::Addressed));
  LinkHarness h;
  h.attach(sim, SensorFamily::Addressed);
  std::vector<std::size_t> heardAtPass;
  pollLoop(h.link, [&] {
    heardAtPass.push_back(statusRequestsHeard(sim));
    if (heardAtPass.size() == 3) h.port.close();  // a port-list refresh between two passes
  });

  // Pass 1 only pauses, pass 2 reads, pass 3 fails on the closed port and disconnects.
  EXPECT_EQ(heardAtPass, (std::vector<std::size_t>{0, 0, 1}));
  EXPECT_FALSE(h.state.connected);
  EXPECT_EQ(h.ui.banner(), Banner::NotConnected);
}

using AddTask = void (*)(AppState&);
struct AddCase {
  const char* name;
  AddTask add;
  Task task;
};
void PrintTo(const AddCase& c, std::ostream* os) { *os << c.name; }

class TaskButtons : public ::testing::TestWithParam<AddCase> {};

TEST_P(TaskButtons, QueueOnlyWhileConnected) {
  const AddCase& c = GetParam();
  AppState state;
  c.add(state);
  EXPECT_TRUE(state.queue.empty());

  state.connected = true;
  c.add(state);
  c.add(state);
  EXPECT_EQ(state.queue.snapshot(), (std::deque{c.task, c.task}));
}

INSTANTIATE_TEST_SUITE_P(
    Adds, TaskButtons,
    ::testing::Values(AddCase{"WriteSettings", addWriteSettingsTask, Task::WriteSettings},
                      AddCase{"FullFromEntry", addFullFromEntryTask, Task::FullFromEntry},
                      AddCase{"EmptyFromEntry", addEmptyFromEntryTask, Task::EmptyFromEntry}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
