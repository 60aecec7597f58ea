#include "calibration/operations.h"

#include "calibration/calibration_tasks.h"
#include "calibration/settings_fill.h"
#include "calibration/settings_write.h"

namespace orv {

WriteOutcome runCalibrationTask(Link& link, Task task) {
  switch (task) {
    case Task::Install:
      return writeSettings(link, readSettingsInput(link.ui, link.state.family));
    case Task::FullCurrent: return calibrateFromCounter(link, CalibrationPoint::Full);
    case Task::EmptyCurrent: return calibrateFromCounter(link, CalibrationPoint::Empty);
    case Task::Fullforced:
      return calibrateToValue(link, CalibrationPoint::Full, readCalibrationInput(link.ui, CalibrationPoint::Full));
    case Task::Emptyforced:
      return calibrateToValue(link, CalibrationPoint::Empty,
                              readCalibrationInput(link.ui, CalibrationPoint::Empty));
    case Task::status: break;  // the poll loop's own read
  }
  return WriteOutcome::NoSensor;
}

Operations calibrationOperations() {
  return Operations{&establishParameter, [](Link& link, Task task) { runCalibrationTask(link, task); }};
}

}  // namespace orv
