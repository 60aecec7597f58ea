// The measuring counter: it settles after a change, trembles within its jitter, and jumps when told.

#include <gtest/gtest.h>

#include <cstdlib>

#include "sim/counter_motion.h"

namespace orv {
namespace {

// The monitor counts a step as unstable once two neighbouring readings differ by at least this
// much.
constexpr int kStableDifference = 100;  // the monitor's stabilisation counts smaller steps as stable

// The 40 readings after a move to level 4095 must include some unstable steps, but fewer than 20,
// and must end exactly on the target counter.
TEST(CounterMotion, SettlesOnTheNewLevelAfterAFewReadings) {
  CounterMotion c;
  c.moveTo(CounterMotion::counterForLevel(4095));
  std::uint32_t previous = c.sample();
  int unstable = 0;
  for (int i = 0; i < 40; ++i) {
    const std::uint32_t now = c.sample();
    // Both readings are cast to int before subtracting, so a falling reading gives a negative
    // difference instead of wrapping around as an unsigned value.
    if (std::abs(static_cast<int>(now) - static_cast<int>(previous)) >= kStableDifference) ++unstable;
    previous = now;
  }
  EXPECT_GT(unstable, 0) << "a level change must be seen moving";
  EXPECT_LT(unstable, 20);
  EXPECT_EQ(previous, CounterMotion::counterForLevel(4095));
}

TEST(CounterMotion, JitterStaysStableAndJumpsDoNot) {
  CounterMotion c;
  c.set(50000);
  // With a jitter of 40, the reading must change at least once in 200 samples, yet never by 100 or
  // more between neighbours.
  c.setJitter(40);
  std::uint32_t previous = c.sample();
  bool moved = false;
  for (int i = 0; i < 200; ++i) {
    const std::uint32_t now = c.sample();
    EXPECT_LT(std::abs(static_cast<int>(now) - static_cast<int>(previous)), kStableDifference);
    moved = moved || now != previous;
    previous = now;
  }
  EXPECT_TRUE(moved);

  // Once jumping is on, each of the next ten readings must differ from the one before by at least
  // the stable difference.
  c.setJumping(true);
  for (int i = 0; i < 10; ++i) {
    const std::uint32_t now = c.sample();
    EXPECT_GE(std::abs(static_cast<int>(now) - static_cast<int>(previous)), kStableDifference);
    previous = now;
  }
}

}  // namespace
}  // namespace orv
