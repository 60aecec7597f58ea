#pragma once
// Every frame the simulator heard and said, with the time, for tests and for the program's printout.
//
// Thread rule: all members may be called from any thread (one mutex inside).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "protocol/bytes.h"

namespace orv {

enum class Direction {
  Received,  // a unit the sensor took in: a frame (answered or not), a password, a bootloader record
  Sent,      // an answer, as it went out (after any fault cut or spoiled it)
  Ignored,   // bytes heard but not understood: line at another speed, noise, an unfinished frame
};

struct LogEntry {
  std::chrono::steady_clock::time_point time;
  Direction dir;
  Bytes bytes;
};

class SimLog {
 public:
  using Observer = std::function<void(const LogEntry&)>;

  void add(Direction dir, Bytes bytes);
  std::vector<LogEntry> entries() const;
  std::vector<Bytes> frames(Direction dir) const;
  std::size_t count(Direction dir) const;
  void clear();
  // Waits until at least n entries of that direction are in the log; false on timeout.
  bool waitFor(Direction dir, std::size_t n, std::chrono::milliseconds timeout) const;
  // Called on the serving thread after each entry, outside the lock.
  void setObserver(Observer observer);

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::vector<LogEntry> entries_;  // guarded by mutex_
  Observer observer_;              // guarded by mutex_
};

}  // namespace orv
