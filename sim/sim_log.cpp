/*
 * Keeps a timestamped list of entries behind one mutex: add appends and wakes waiters, and the
 * readers copy out under the same lock, so no caller keeps a reference into the log. waitFor
 * blocks on the condition variable until the count for one direction reaches n.
 */
#include "sim/sim_log.h"

#include <algorithm>

namespace orv {

// The time is taken before locking, and the observer is copied under the lock but called after it,
// so an observer may call back into the log without deadlocking.
void SimLog::add(Direction dir, Bytes bytes) {
  Observer observer;
  LogEntry entry{std::chrono::steady_clock::now(), dir, std::move(bytes)};
  {
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
    observer = observer_;
  }
  // Every waiter wakes and re-counts under the lock in its predicate.
  added_.notify_all();
  if (observer) observer(entry);
}

std::vector<LogEntry> SimLog::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

std::vector<Bytes> SimLog::frames(Direction dir) const {
  std::lock_guard lock(mutex_);
  std::vector<Bytes> out;
  for (const auto& e : entries_) {
    if (e.dir == dir) out.push_back(e.bytes);
  }
  return out;
}

std::size_t SimLog::count(Direction dir) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [dir](const LogEntry& e) { return e.dir == dir; }));
}

// Waiters are not woken here; after a clear, waitFor counts only entries added later.
void SimLog::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

// The predicate form survives spurious wakeups and returns true at once when n entries are already
// present, including for n of 0.
bool SimLog::waitFor(Direction dir, std::size_t n, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return added_.wait_for(lock, timeout, [&] {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [dir](const LogEntry& e) { return e.dir == dir; })) >= n;
  });
}

void SimLog::setObserver(Observer observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

}  // namespace orv
