// The stabilisation indicator: how many steady counter readings each filter level needs, and
// which jumps break the run.

#include <gtest/gtest.h>

#include <algorithm>

#include "link/poll.h"
#include "link/search.h"
#include "poll_harness.h"

namespace orv {
namespace {

// One filter setting as typed into the filter field, with the number of steady readings it needs
// after a restart before the stable banner is shown.
struct RunCase {
  const char* filter;
  int run;
};
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.filter << ", run " << c.run; }

class StableRun : public ::testing::TestWithParam<RunCase> {};

TEST_P(StableRun, StableBannerOnceAtTheRunLength) {
  const RunCase& c = GetParam();
  LinkHarness h;
  // The four filter texts used below select runs of 10, 9, 8 and 7 readings.
  h.ui.setText(Field::filterLevel, QString::fromUtf8(c.filter));

  updateStabilisation(h.link, 5000);  // a jump from 0: the run starts over
  ASSERT_EQ(h.ui.banners(), std::vector<Banner>{Banner::Stabilising});
  for (int i = 1; i <= c.run + 3; ++i) {
    // Readings alternate between 5099 and 5000, a change of 99 each time, which keeps the run
    // going. The expected banners grow by a single Stable, so it is shown once at reading c.run
    // and not again in the three readings after it.
    updateStabilisation(h.link, 5000 + (i % 2) * 99);
    const std::vector<Banner> expected =
        i < c.run ? std::vector{Banner::Stabilising} : std::vector{Banner::Stabilising, Banner::Stable};
    ASSERT_EQ(h.ui.banners(), expected) << "reading " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(FilterLevels, StableRun,
                         ::testing::Values(RunCase{"Максимальная", 10}, RunCase{"Средняя", 9},
                                           RunCase{"Минимальная", 8}, RunCase{"Отключена", 7}),
                         [](const auto& testParam) { return "Run" + std::to_string(testParam.param.run); });

struct StepCase {
  int step;
  bool breaksRun;
};
void PrintTo(const StepCase& c, std::ostream* os) { *os << "step " << c.step << (c.breaksRun ? ", breaks the run" : ", keeps the run"); }

class CounterStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(CounterStep, OnlyStepsOfAHundredOrMoreBreakTheRun) {
  const StepCase& c = GetParam();
  LinkHarness h;
  // A run of 3 is already counted from 5000. A kept run becomes 4 with no banner, and a broken one
  // goes to 0 and shows the stabilising banner. The last counter is updated either way.
  h.state.lastCounter = 5000;
  h.state.stabilisationRun = 3;

  updateStabilisation(h.link, static_cast<std::uint32_t>(5000 + c.step));

  EXPECT_EQ(h.state.lastCounter, 5000 + c.step);
  EXPECT_EQ(h.state.stabilisationRun, c.breaksRun ? 0 : 4);
  EXPECT_EQ(h.ui.banners(), c.breaksRun ? std::vector<Banner>{Banner::Stabilising} : std::vector<Banner>{});
}

INSTANTIATE_TEST_SUITE_P(Steps, CounterStep,
                         ::testing::Values(StepCase{0, false}, StepCase{99, false}, StepCase{-99, false},
                                           StepCase{100, true}, StepCase{-100, true}, StepCase{3000, true}),
                         [](const auto& testParam) {
                           // Gives names such as Minus99 and Plus100, since a test name cannot
                           // hold a minus sign.
                           const int s = testParam.param.step;
                           return (s < 0 ? "Minus" : "Plus") + std::to_string(s < 0 ? -s : s);
                         });

// A sensor found again after it was lost is stable again once its counter holds, without waiting
// for the next change of the level: each connection starts its run anew.
struct ReconnectCase {
  const char* name;
  SimFamily family;
};
void PrintTo(const ReconnectCase& c, std::ostream* os) { *os << c.name; }

class Reconnect : public ::testing::TestWithParam<ReconnectCase> {};

TEST_P(Reconnect, SaysStabilisedAgainThoughTheCounterStoodStill) {
  SensorSimulator sim(simOptions(GetParam().family));
  // The counter never changes. The analog sensor also gets a calibration around it so that it has
  // a level to show.
  sim.setCounter(50000);
  if (GetParam().family == SimFamily::Analog) sim.setCalibration(40000, 60000);
  LinkHarness h;
  h.usePorts({sim.portPath()});
  // The longest run any filter level needs. Polling once more than this reaches a stable banner
  // whatever the filter.
  constexpr int kMaximumFilterRun = 10;
  const auto stableBanners = [&] { return std::ranges::count(h.ui.banners(), Banner::Stable); };
  const auto connectAndPoll = [&] {
    findSensor(h.link);
    ASSERT_TRUE(h.state.connected);
    // One search followed by eleven reads. A failed ASSERT above leaves only this lambda, not the
    // test.
    for (int i = 0; i <= kMaximumFilterRun; ++i) readStatus(h.link);
  };

  connectAndPoll();
  ASSERT_EQ(stableBanners(), 1);
  // The counter is unchanged after the loss, so a second stable banner shows the new connection
  // restarted the run, not a jump in the counter.
  onSensorLost(h.link);
  connectAndPoll();
  EXPECT_EQ(stableBanners(), 2);
}

INSTANTIATE_TEST_SUITE_P(Families, Reconnect,
                         ::testing::Values(ReconnectCase{"Addressed", SimFamily::Addressed},
                                           ReconnectCase{"Digital", SimFamily::Digital},
                                           ReconnectCase{"Analog", SimFamily::Analog}),
                         [](const auto& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
