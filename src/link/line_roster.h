#pragma once
// The sensors the last scan found on the line the monitor works on: the window's table and the
// poll of the other sensors while one is connected. Whether an address is free is asked on the
// line itself (addressAnswers), never taken from here: a scan grows old.
//
// Thread rule: any thread; every member takes the roster's own lock.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "link/line_scan.h"

namespace orv {

class LineRoster {
 public:
  // The sensors a scan of `port` found; replaces the last scan's.
  void set(const std::string& port, std::vector<LineSensor> sensors);
  void clear();
  std::string port() const;
  std::vector<LineSensor> sensors() const;
  // The ADDRESSED sensors found, but the one at `except`.
  std::vector<LineSensor> others(std::uint8_t except) const;
  void setReading(std::uint8_t address, const std::optional<LineReading>& reading);
  // The connected sensor moved to a new address.
  void moved(std::uint8_t from, std::uint8_t to);

 private:
  mutable std::mutex mutex_;
  std::string port_;
  std::vector<LineSensor> sensors_;
};

}  // namespace orv
