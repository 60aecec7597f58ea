#pragma once
// The application state: one instance for the whole run, shared by the UI thread and the link
// thread. Thread rule: every member below is atomic (or, for the queue and the line, guarded by its own mutex);
// no other locking is used. The port itself is not here: the link thread owns it.

#include <atomic>
#include <climits>
#include <cstdint>

#include "link/line_pass.h"
#include "link/line_roster.h"
#include "link/read_points.h"
#include "link/sensor_family.h"
#include "link/task_queue.h"

namespace orv {

inline constexpr int kNoFirmware = -1;     // `firmware` before any firmware query
inline constexpr int kNoLevel = INT_MIN;   // `level` before the first reading ("NONE")

struct AppState {
  std::atomic<SensorFamily> family{SensorFamily::None};
  std::atomic<bool> connected{false};   // a sensor is connected and the poll loop runs
  std::atomic<bool> formFilled{false};  // false: the next status answer fills the settings form
  TaskQueue queue;
  std::atomic<std::uint8_t> sensorAddress{0};  // of the ADDRESSED sensor found
  std::atomic<int> firmware{kNoFirmware};
  std::atomic<int> level{kNoLevel};
  std::atomic<int> lastCounter{0};      // the counter of the last reading
  std::atomic<int> stabilisationRun{0};  // steady readings in a row
  std::atomic<int> wideRange{1};  // 1: range 1..4095, 0: range 1..1023
  LineRoster line;                // the sensors of the last line scan (own lock)
  // Link thread writes, any thread reads: one more each time a status answer sets `level`, so a
  // poll pass can tell whether the connected sensor answered in it.
  std::atomic<std::uint64_t> levelReadings{0};
  // Link thread publishes, UI thread reads (own lock): the last pass over the connected line.
  LinePassBoard linePass;
  // Link thread sets (own lock): "Полный" and "Пустой" as last read from the connected sensor.
  ReadPointsBoard readPoints;
};

}  // namespace orv
