#pragma once
// The measuring counter: it follows the level, settles after a change and trembles a little,
// as a capacitive probe does. A jumping mode makes it swing far on every reading.
//
// Thread rule: not locked; the simulator keeps it under its state mutex.

#include <cstdint>
#include <random>

namespace orv {

class CounterMotion {
 public:
  // The largest reading: 0xFFFFFF means "no reading" to the monitor.
  static constexpr std::uint32_t kMax = 0xFFFFFE;

  // Counter of the settled probe for a level (0..4095): a steady rise over the probe's span.
  static std::uint32_t counterForLevel(std::uint16_t level);
  // The level a counter stands for, kept within 0..4095 below and above the probe's span.
  static std::uint16_t levelForCounter(std::uint32_t counter);

  // Sets the value at once (no settling), e.g. for a test that needs exact bytes.
  void set(std::uint32_t value);
  // Sets a new value to settle to; the reading moves there over a few samples.
  void moveTo(std::uint32_t target);
  // Largest deviation added to each reading; two readings differ by up to twice
  // this, so keep it below 50 for a reading the monitor calls stable.
  void setJitter(std::uint32_t amplitude) { jitter_ = amplitude; }
  // Readings jump by thousands of counts on every sample (the monitor never sees it stable).
  void setJumping(bool on) { jumping_ = on; }

  // One reading, as a request for the counter takes it: settles a step, then adds jitter.
  std::uint32_t sample();
  // The value without taking a reading (no step, no jitter).
  std::uint32_t current() const { return current_; }
  std::uint32_t target() const { return target_; }

 private:
  std::uint32_t current_ = counterForLevel(0);
  std::uint32_t target_ = current_;
  std::uint32_t jitter_ = 0;
  bool jumping_ = false;
  std::uint32_t jumpSign_ = 0;
  std::minstd_rand rng_{12345};
};

}  // namespace orv
