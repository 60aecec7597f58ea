#pragma once
// The "Полный" and "Пустой" calibration values as last read from the connected sensor, apart from
// the form's fields, which the technician may have edited since. A tank row keeps them as the
// values it was recorded under.
//
// Thread rule: the link thread sets and clears, any thread reads; both go through the board's own lock.

#include <cstdint>
#include <mutex>
#include <optional>

namespace orv {

struct CalibrationPoints {
  std::uint32_t full = 0;
  std::uint32_t empty = 0;
  friend bool operator==(const CalibrationPoints&, const CalibrationPoints&) = default;
};

class ReadPointsBoard {
 public:
  void set(CalibrationPoints points) {
    std::lock_guard lock(mutex_);
    last_ = points;
  }
  // The connection ended: its values belong to no sensor now.
  void clear() {
    std::lock_guard lock(mutex_);
    last_.reset();
  }
  std::optional<CalibrationPoints> latest() const {
    std::lock_guard lock(mutex_);
    return last_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<CalibrationPoints> last_;
};

}  // namespace orv
