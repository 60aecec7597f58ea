#pragma once
// One poll pass over a line, as one value: the connected sensor's reading and each other sensor's
// reading of that same pass. A table row that records several sensors takes one of these, so its
// readings can never come from different passes; a sensor that did not answer in the pass has no
// reading in it rather than an older one.
//
// Thread rule: the link thread publishes (once per poll pass in which the connected sensor gave a
// reading); the UI thread reads. Both go through the board's own lock; a snapshot is a copy.

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace orv {

struct LinePassReading {
  std::uint8_t address = 0;
  std::optional<int> level;  // none: no valid answer in this pass
};

struct LinePassSnapshot {
  std::uint64_t pass = 0;                // 0: no pass published yet
  std::uint8_t connectedAddress = 0;
  int connectedLevel = 0;                // as the level label shows it
  std::vector<LinePassReading> others;  // in roster order

  // The reading of `address` in this pass: the connected sensor's or another's.
  std::optional<int> levelOf(std::uint8_t address) const;
};

class LinePassBoard {
 public:
  // Link thread: publishes a pass; its number is one above the last.
  void publish(std::uint8_t connectedAddress, int connectedLevel, std::vector<LinePassReading> others);
  // Link thread: a new connection starts; the last connection's pass is no longer offered.
  void forget();
  // UI thread (any thread): a copy of the last pass published.
  LinePassSnapshot latest() const;

 private:
  mutable std::mutex mutex_;
  LinePassSnapshot last_;  // pass 0 while forgotten
  std::uint64_t passes_ = 0;
};

}  // namespace orv
