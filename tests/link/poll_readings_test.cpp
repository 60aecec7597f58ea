// What one status read shows: level label, level bar and counter for each family, with the
// simulated sensor set up for the case.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "link/poll.h"
#include "poll_harness.h"
#include "protocol/bytes.h"
#include "protocol/pages.h"

namespace orv {
namespace {

// Subtracting 4 from each frame offset gives the index inside the page's bytes: the minimum goes
// to page index 5 and the maximum to index 7, two bytes each. The page is read, edited and stored
// back whole, so the rest of page 2 in the simulator stays as it was.
void setDigitalRange(SensorSimulator& sim, std::uint16_t minimum, std::uint16_t maximum) {
  Page page2 = sim.page(2);
  // Frame offsets 9 and 11 hold the minimum and maximum reading.
  writeLE(page2, 9 - 4, 2, minimum);
  writeLE(page2, 11 - 4, 2, maximum);
  sim.setPage(2, page2);
}

// One row of the parameterised status test. setUp runs after the harness is attached and before
// the single read, and levelLabel and bar are what that read must show.
struct ReadingCase {
  const char* name;
  SimFamily simFamily;
  std::function<void(SensorSimulator&, LinkHarness&)> setUp;
  QString levelLabel;
  double bar;
};
void PrintTo(const ReadingCase& c, std::ostream* os) { *os << c.name; }

// Remembers the poll's level as the level label is set: whoever watches the label (hands-free
// recording) reads the level from the state.
class LevelAtLabel : public RecordingDisplay {
 public:
  // Stays null until the test points it at the harness state, so labels set before that are passed
  // on without recording a level.
  const AppState* state = nullptr;
  std::optional<int> levelAtLabel;
  void setLabel(Label label, const QString& text) override {
    // Only the level label records anything. The level is loaded from the state at that moment, so
    // the test can tell whether the poll stored the level before it showed it.
    if (label == Label::level && state) levelAtLabel = state->level.load();
    RecordingDisplay::setLabel(label, text);
  }
};

class StatusShows : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(StatusShows, LevelLabelAndBar) {
  const ReadingCase& c = GetParam();
  SensorSimulator sim(simOptions(c.simFamily));
  auto display = std::make_unique<LevelAtLabel>();
  LevelAtLabel& shown = *display;
  LinkHarness h(std::move(display));
  shown.state = &h.state;
  // Maps the simulator's family to the family the harness attaches with; any family other than
  // Addressed or Digital is treated as Analog.
  const SensorFamily family = c.simFamily == SimFamily::Addressed ? SensorFamily::Addressed
                              : c.simFamily == SimFamily::Digital ? SensorFamily::Digital
                                                                  : SensorFamily::Analog;
  h.attach(sim, family);
  c.setUp(sim, h);

  readStatus(h.link);

  EXPECT_TRUE(h.state.connected);
  EXPECT_EQ(h.ui.label(Label::level), c.levelLabel);
  // If the label were set before the state took the new level, the value captured at the label
  // would be the older level and this check would fail.
  EXPECT_EQ(shown.levelAtLabel, h.state.level.load()) << "the label shows a level the state does not hold yet";
  ASSERT_EQ(h.ui.levelBars().size(), 1u);
  EXPECT_NEAR(h.ui.levelBar(), c.bar, 1e-9);
}

// The label is the raw level as a number. The bar is the level's place between minimum and
// maximum, in whole percent. For example, 2047 in 0..4095 is 49.99 and shows 50. In 0..200, 5 is
// 2.5 and shows 2, and 7 is 3.5 and shows 4, so ties go to the even percent.
ReadingCase digital(const char* name, std::uint16_t minimum, std::uint16_t maximum, std::uint16_t level,
                    double bar) {
  return {name, SimFamily::Digital,
          [=](SensorSimulator& sim, LinkHarness&) {
            setDigitalRange(sim, minimum, maximum);
            sim.setLevel(level);
          },
          QString::number(level), bar};
}

// With calibration 1000..3000 the percent is the counter's place in that span, clamped at both
// ends: 2000 gives 50, 500 gives 0 and 3500 gives 100. The label is that percent followed by "%".
ReadingCase analog(const char* name, std::uint32_t counter, double bar) {
  return {name, SimFamily::Analog,
          [=](SensorSimulator& sim, LinkHarness&) {
            sim.setCalibration(1000, 3000);
            sim.setCounter(counter);
          },
          QString::number(bar) + "%", bar};
}

// The frequency flag goes through the form field and the range through the state. In the cases
// below, the bar is the raw level divided by 40.95 for range 1 and by 10.24 for range 0 (512 gives
// 50). In frequency mode the label differs from the raw level while the bar still follows it.
ReadingCase addressed(const char* name, bool frequency, int range, std::uint16_t level, QString label,
                      double bar) {
  return {name, SimFamily::Addressed,
          [=](SensorSimulator& sim, LinkHarness& h) {
            sim.setLevel(level);
            h.ui.setNumber(Field::frequencyOutput, frequency ? 1 : 0);
            h.state.wideRange = range;
          },
          label, bar};
}

INSTANTIATE_TEST_SUITE_P(
    Families, StatusShows,
    ::testing::Values(
        digital("DigitalHalfOfFullRange", 0, 4095, 2047, 50),
        digital("DigitalHalfGoesDownToEven", 0, 200, 5, 2),
        digital("DigitalHalfGoesUpToEven", 0, 200, 7, 4),
        digital("DigitalEqualLimitsGiveFullBar", 300, 300, 7, 100),
        analog("AnalogMiddle", 2000, 50), analog("AnalogBelowEmptyIsZero", 500, 0),
        analog("AnalogAboveFullIsHundred", 3500, 100),
        addressed("AddressedFrequencyWideRange", true, 1, 1000, "1300", 1000 / 40.95),
        addressed("AddressedFrequencyNarrowRange", true, 0, 1000, "1300", 1000 / 10.24),
        addressed("AddressedNarrowRange", false, 0, 512, "512", 50)),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// An empty point of 0 gives no level at all: no level label, no bar, and the level left at
// kNoLevel. The counter label and the stabilising banner still come from the counter.
TEST(StatusShowsAnalog, ZeroEmptyPointLeavesLevelAloneButFollowsTheCounter) {
  SensorSimulator sim(simOptions(SimFamily::Analog));
  sim.setCalibration(0, 3000);
  sim.setCounter(2000);
  LinkHarness h;
  h.attach(sim, SensorFamily::Analog);

  readStatus(h.link);

  EXPECT_TRUE(h.state.connected);
  EXPECT_EQ(h.ui.label(Label::counter), "2000");
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::Stabilising});
  EXPECT_FALSE(h.ui.hasLabel(Label::level));
  EXPECT_TRUE(h.ui.levelBars().empty());
  EXPECT_EQ(h.state.level, kNoLevel);
}

TEST(StatusShowsDigital, NoCounterValueKeepsTheLabelButBreaksTheStableRun) {
  // The sensor's "no reading" mark in page 2; the simulator never sends it, so the page is built.
  Bytes page2(kPageFrameLength, 0);
  writeLE(page2, kDigitalCounterAt, 3, kNoCounter);
  LinkHarness h;
  // The state is set as if a digital sensor were connected, with a run of 4 under way from counter
  // 500. The test can then see the run reset to 0 and the no-reading value become the last
  // counter.
  h.state.family = SensorFamily::Digital;
  h.state.formFilled = true;
  h.state.lastCounter = 500;
  h.state.stabilisationRun = 4;

  showStatus(h.link, page2);

  EXPECT_FALSE(h.ui.hasLabel(Label::counter));
  EXPECT_EQ(h.ui.banners(), std::vector<Banner>{Banner::Stabilising});
  EXPECT_EQ(h.state.stabilisationRun, 0);
  EXPECT_EQ(h.state.lastCounter, static_cast<int>(kNoCounter));
}

}  // namespace
}  // namespace orv
