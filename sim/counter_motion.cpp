/*
 * The simulated counter is the settled value plus an alternating ±5000 jump when that is on, plus
 * uniform jitter. The result is clamped to 0…kMax. Level and counter map linearly, at 20 counts
 * per level from 20000.
 */
#include "sim/counter_motion.h"

#include <algorithm>

namespace orv {

namespace {
constexpr std::uint32_t kCounterAtEmpty = 20000;
constexpr std::uint32_t kCountsPerLevel = 20;
constexpr std::uint32_t kCounterMax = CounterMotion::kMax;
constexpr std::uint32_t kTopLevel = 4095;
constexpr std::uint32_t kJump = 5000;
// Each reading closes this share of the remaining distance (1/2), so a jump settles in ~10 readings.
constexpr std::uint32_t kSettleDivisor = 2;
}  // namespace

std::uint32_t CounterMotion::counterForLevel(std::uint16_t level) {
  return kCounterAtEmpty + static_cast<std::uint32_t>(level) * kCountsPerLevel;
}

std::uint16_t CounterMotion::levelForCounter(std::uint32_t counter) {
  if (counter <= kCounterAtEmpty) return 0;
  // For example, 20045 gives 45/20 = 2. The level is capped at 4095.
  return static_cast<std::uint16_t>(std::min(kTopLevel, (counter - kCounterAtEmpty) / kCountsPerLevel));
}

void CounterMotion::set(std::uint32_t value) {
  // Unlike moveTo, the value is taken at once, with no settling.
  current_ = std::min(value, kCounterMax);
  target_ = current_;
}

void CounterMotion::moveTo(std::uint32_t target) { target_ = std::min(target, kCounterMax); }

std::uint32_t CounterMotion::sample() {
  if (current_ != target_) {
    const std::uint32_t gap = current_ > target_ ? current_ - target_ : target_ - current_;
    // The +1 rounds up, so a gap of 1 still closes. A gap of 5 moves 3, then 1, then 1.
    const std::uint32_t step = std::max<std::uint32_t>(1, (gap + 1) / kSettleDivisor);
    current_ = current_ > target_ ? current_ - step : current_ + step;
  }
  std::int64_t reading = current_;
  if (jumping_) {
    // The sign flips on each reading, so readings alternate above and below the counter.
    jumpSign_ ^= 1;
    reading += jumpSign_ ? kJump : -static_cast<std::int64_t>(kJump);
  }
  if (jitter_ > 0) {
    std::uniform_int_distribution<std::int64_t> d(-static_cast<std::int64_t>(jitter_), jitter_);
    reading += d(rng_);
  }
  return static_cast<std::uint32_t>(std::clamp<std::int64_t>(reading, 0, kCounterMax));
}

}  // namespace orv
