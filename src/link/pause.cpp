/*
 * Implements the stoppable, scaled wait; stop() wakes every waiter at once.
 */
#include "link/pause.h"

namespace orv {

void Pause::operator()(std::chrono::milliseconds duration) {
  const auto scaled = std::chrono::duration_cast<std::chrono::microseconds>(duration * scale_);
  std::unique_lock lock(mutex_);
  // The predicate is tested before sleeping too, so a stop before or during the wait throws; a
  // plain timeout returns.
  if (wake_.wait_for(lock, scaled, [this] { return stopped_; })) throw LinkStopped();
}

void Pause::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  wake_.notify_all();
}

bool Pause::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

}  // namespace orv
