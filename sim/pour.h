#pragma once
// A portion of fuel poured into the tank, as the probe's counter sees it: the counter climbs
// evenly while the fuel runs in, the surface sloshes meanwhile, the waves die away once the
// pouring stops, and then the counter holds exactly at the end value. A negative portion drains.
//
// Plain arithmetic on the time since the pour began, so that tests need no clock.
//
// Thread rule: not locked; the simulator keeps it under its state mutex.

#include <chrono>
#include <cstdint>

namespace orv {

struct PourShape {
  static constexpr std::uint32_t kDefaultSlosh = 60;

  std::int64_t portion = 0;            // counts; below zero the tank is drained
  std::chrono::milliseconds duration{0};  // how long the fuel runs in
  std::uint32_t slosh = kDefaultSlosh;   // wave height in counts while pouring
};

class Pour {
 public:
  // How long the waves take to die away after the pouring stops.
  static constexpr std::chrono::milliseconds kCalmTime{3000};

  Pour(std::uint32_t from, const PourShape& shape);

  // The counter this long after the pour began (before it: the start value).
  std::uint32_t counterAt(std::chrono::milliseconds elapsed) const;
  // The pour is over and the surface calm: counterAt() gives the end value from then on.
  bool over(std::chrono::milliseconds elapsed) const;

  std::uint32_t from() const { return from_; }
  std::uint32_t to() const { return to_; }

 private:
  std::uint32_t from_;
  std::uint32_t to_;
  PourShape shape_;
};

}  // namespace orv
