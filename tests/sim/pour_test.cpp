// A pour into the simulated tank: the counter's course over time, and the sensor's readings while
// one runs, when it is held and when something else sets the reading.

#include <gtest/gtest.h>

#include "protocol/status_record.h"
#include "sim/pour.h"
#include "sim_on_pty.h"
#include "support/request_frames.h"

namespace orv {
namespace {

using std::chrono::milliseconds;

constexpr std::uint32_t kFrom = 20000;

struct PourCase {
  const char* name;
  std::uint32_t from;
  PourShape shape;
  milliseconds elapsed;
  std::uint32_t low, high;  // where the counter must be then
  bool over;
};

TEST(Pour, CounterFollowsThePourThenHolds) {
  const auto calm = Pour::kCalmTime;
  const PourCase cases[] = {
      {"starts where the counter stood", kFrom, {2000, milliseconds(4000), 60}, milliseconds(0), kFrom, kFrom, false},
      {"before the start", kFrom, {2000, milliseconds(4000), 60}, milliseconds(-5), kFrom, kFrom, false},
      {"climbs evenly", kFrom, {2000, milliseconds(4000), 0}, milliseconds(1000), 20500, 20500, false},
      {"half way", kFrom, {2000, milliseconds(4000), 0}, milliseconds(2000), 21000, 21000, false},
      {"drains evenly", kFrom, {-2000, milliseconds(4000), 0}, milliseconds(1000), 19500, 19500, false},
      // A quarter wave in: the crest stands above the even climb (20050).
      {"sloshes while pouring", kFrom, {2000, milliseconds(7000), 60}, milliseconds(175), 20051, 20110, false},
      {"waves smaller after the pour", kFrom, {2000, milliseconds(700), 60}, milliseconds(875), 22001, 22059, false},
      {"calm after the calm time", kFrom, {2000, milliseconds(700), 60}, milliseconds(700) + calm, 22000, 22000,
       true},
      {"no slosh: over at once at the end", kFrom, {2000, milliseconds(4000), 0}, milliseconds(4000), 22000, 22000,
       true},
      {"holds long after", kFrom, {2000, milliseconds(4000), 60}, milliseconds(600000), 22000, 22000, true},
      {"no time: at the end at once", kFrom, {2000, milliseconds(0), 0}, milliseconds(1), 22000, 22000, true},
      {"stops at the top of the range", CounterMotion::kMax - 100, {1000, milliseconds(1000), 0}, milliseconds(500),
       CounterMotion::kMax - 50, CounterMotion::kMax - 50, false},
      {"ends at the top of the range", CounterMotion::kMax - 100, {1000, milliseconds(1000), 0}, milliseconds(1000),
       CounterMotion::kMax, CounterMotion::kMax, true},
      {"stops at zero", 500, {-1000, milliseconds(1000), 0}, milliseconds(500), 250, 250, false},
      {"waves never below zero", 10, {0, milliseconds(0), 60}, milliseconds(525), 0, 10, false},
  };
  for (const PourCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Pour pour(c.from, c.shape);
    const std::uint32_t counter = pour.counterAt(c.elapsed);
    EXPECT_GE(counter, c.low);
    EXPECT_LE(counter, c.high);
    EXPECT_EQ(pour.over(c.elapsed), c.over);
  }
}

TEST(Pour, LevelGoesWithTheCounterWithinTheProbesSpan) {
  EXPECT_EQ(CounterMotion::levelForCounter(0), 0);
  EXPECT_EQ(CounterMotion::levelForCounter(CounterMotion::counterForLevel(0)), 0);
  EXPECT_EQ(CounterMotion::levelForCounter(CounterMotion::counterForLevel(100) + 19), 100);
  EXPECT_EQ(CounterMotion::levelForCounter(CounterMotion::counterForLevel(4095)), 4095);
  EXPECT_EQ(CounterMotion::levelForCounter(CounterMotion::kMax), 4095);
}

StatusFields status(SimOnPty& s) {
  const auto fields = readStatusFields(s.port.exchange(statusRequest(1)));
  EXPECT_TRUE(fields);
  return fields.value_or(StatusFields{});
}

// What a status read says during a pour, after it is held, and after another setting ends it.
TEST(Pour, SensorReadsAlongAndHolds) {
  SimOnPty s(SimFamily::Addressed);
  s.sim.setCounterAndLevel(CounterMotion::counterForLevel(100));
  EXPECT_EQ(status(s).level, 100);

  // Done at once: the next read has the end, counter and level.
  s.sim.pour({2000, milliseconds(0), 0});
  EXPECT_FALSE(s.sim.pouring());
  StatusFields f = status(s);
  EXPECT_EQ(f.counter, CounterMotion::counterForLevel(200));
  EXPECT_EQ(f.level, 200);

  // A long pour read on its way, then held: the reading stays where the hold left it.
  const Pour running = s.sim.pour({1000000, milliseconds(600000), 0});
  EXPECT_TRUE(s.sim.pouring());
  const std::uint32_t held = s.sim.hold();
  EXPECT_FALSE(s.sim.pouring());
  EXPECT_GE(held, running.from());
  EXPECT_LT(held, running.to());
  for (int i = 0; i < 2; ++i) {
    f = status(s);
    EXPECT_EQ(f.counter, held);
    EXPECT_EQ(f.level, CounterMotion::levelForCounter(held));
  }

  // Setting the counter ends a pour: it does not pull the reading back.
  s.sim.pour({1000000, milliseconds(600000), 0});
  s.sim.setCounter(30000);
  EXPECT_FALSE(s.sim.pouring());
  EXPECT_EQ(status(s).counter, 30000u);
  EXPECT_EQ(status(s).counter, 30000u);
}

}  // namespace
}  // namespace orv
