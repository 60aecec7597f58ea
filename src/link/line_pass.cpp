/*
 * Holds the last poll pass behind one lock; latest hands out a copy, and levelOf searches that
 * copy.
 */
#include "link/line_pass.h"

namespace orv {

std::optional<int> LinePassSnapshot::levelOf(std::uint8_t address) const {
  // Pass 0 is the empty snapshot, so no address has a reading in it.
  if (pass == 0) return std::nullopt;
  if (address == connectedAddress) return connectedLevel;
  for (const LinePassReading& r : others)
    if (r.address == address) return r.level;
  return std::nullopt;
}

void LinePassBoard::publish(std::uint8_t connectedAddress, int connectedLevel, std::vector<LinePassReading> others) {
  std::lock_guard lock(mutex_);
  last_ = {++passes_, connectedAddress, connectedLevel, std::move(others)};
}

void LinePassBoard::forget() {
  std::lock_guard lock(mutex_);
  // passes_ is kept, so the next pass published is numbered above every earlier one.
  last_ = {};
}

LinePassSnapshot LinePassBoard::latest() const {
  std::lock_guard lock(mutex_);
  return last_;
}

}  // namespace orv
