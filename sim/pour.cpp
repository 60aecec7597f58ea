#include "sim/pour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "sim/counter_motion.h"

namespace orv {

namespace {
// Not a whole fraction of the monitor's poll pauses, so that its readings catch the waves.
constexpr double kWavePeriodMs = 700.0;
// Waves lose about two thirds of their height in this time once the pouring stops.
constexpr double kWaveDecayMs = 600.0;

std::uint32_t clampCounter(double value) {
  return static_cast<std::uint32_t>(std::clamp<double>(std::llround(value), 0.0, CounterMotion::kMax));
}
}  // namespace

Pour::Pour(std::uint32_t from, const PourShape& shape)
    : from_(std::min(from, CounterMotion::kMax)),
      to_(clampCounter(static_cast<double>(from_) + static_cast<double>(shape.portion))),
      shape_(shape) {}

std::uint32_t Pour::counterAt(std::chrono::milliseconds elapsed) const {
  if (over(elapsed)) return to_;
  const auto t = static_cast<double>(elapsed.count());
  if (t <= 0) return shape_.duration.count() > 0 ? from_ : to_;  // a pour over no time is there at once
  const auto pouring = static_cast<double>(shape_.duration.count());
  const double wave = static_cast<double>(shape_.slosh) * std::sin(2.0 * std::numbers::pi * t / kWavePeriodMs);
  if (t < pouring) {
    // Linear between the clamped ends, so that a portion beyond the counter's range stops at its end.
    const double share = t / pouring;
    return clampCounter(static_cast<double>(from_) + (static_cast<double>(to_) - static_cast<double>(from_)) * share +
                        wave);
  }
  return clampCounter(static_cast<double>(to_) + wave * std::exp(-(t - pouring) / kWaveDecayMs));
}

bool Pour::over(std::chrono::milliseconds elapsed) const {
  return elapsed >= shape_.duration + (shape_.slosh > 0 ? kCalmTime : std::chrono::milliseconds{0});
}

}  // namespace orv
