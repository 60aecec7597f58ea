// The line itself: the link path, the monitor opening and closing the port again and again, and
// the log of what went over it.

#include <gtest/gtest.h>

#include <filesystem>

#include "protocol/frames.h"
#include "sim_on_pty.h"
#include "support/request_frames.h"

namespace orv {
namespace {

// Inside the block the link resolves to the slave path. When the simulator is destroyed at the
// closing brace, the link must be removed with it.
TEST(SimLine, LinkPointsToTheLineAndGoesWithTheSimulator) {
  const std::string link = uniqueLinkPath("orv-sim-line-link");
  {
    auto options = optionsFor(SimFamily::Digital);
    options.linkPath = link;
    SensorSimulator sim(options);
    EXPECT_EQ(sim.portPath(), link);
    EXPECT_EQ(std::filesystem::read_symlink(link), sim.slavePath());
  }
  EXPECT_FALSE(std::filesystem::is_symlink(link));
}

// Each round opens a new RawPort on the same slave path and closes it at the end of the loop body.
// Each of the five open and close cycles must still get the probe answer.
TEST(SimLine, ServesAPortThatIsOpenedAndClosedRepeatedly) {
  SensorSimulator sim(optionsFor(SimFamily::Addressed));
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    RawPort port(sim.slavePath());
    ASSERT_TRUE(port.isOpen());
    EXPECT_EQ(port.exchange(addressProbe()), Bytes{1});
  }
}

TEST(SimLine, LogsEachFrameHeardAndSentInOrder) {
  SimOnPty s(SimFamily::Addressed);
  const Bytes answer = s.port.exchange(statusRequest(1));
  s.port.exchange(statusRequest(5), kSilence);
  // The request to address 5 gets no answer. Waiting for two received frames makes sure the
  // simulator has logged it before the log is read.
  ASSERT_TRUE(s.sim.waitForReceived(2, kAnswerTimeout));

  const auto log = s.sim.log();
  // The log holds exactly three entries: the first request, its answer and the unanswered second
  // request, and their times never decrease.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].dir, Direction::Received);
  EXPECT_EQ(log[0].bytes, statusRequest(1));
  EXPECT_EQ(log[1].dir, Direction::Sent);
  EXPECT_EQ(log[1].bytes, answer);
  EXPECT_EQ(log[2].bytes, statusRequest(5)) << "a frame for another sensor is heard, not answered";
  EXPECT_LE(log[0].time, log[1].time);
  EXPECT_LE(log[1].time, log[2].time);
  EXPECT_EQ(s.sim.framesSent(), std::vector<Bytes>{answer});
}

TEST(SimLine, StopsPromptlyWhileTheMonitorKeepsThePortOpen) {
  auto sim = std::make_unique<SensorSimulator>(optionsFor(SimFamily::Analog));
  RawPort port(sim->slavePath());
  ASSERT_TRUE(port.isOpen());
  // After the simulator is gone, the still-open port must read nothing and report failed, as on a
  // hung-up line.
  sim.reset();  // must not hang on the open port
  EXPECT_TRUE(port.read(1, kSilence).empty());
  EXPECT_TRUE(port.failed());
}

}  // namespace
}  // namespace orv
