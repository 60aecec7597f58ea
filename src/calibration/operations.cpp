/*
 * Routes each queued link task to the settings write or one of the four calibration tasks, reading
 * the form entry the task needs only when it runs, and pairs that router with the settings fill as
 * the link's Operations.
 */
#include "calibration/operations.h"

#include "calibration/calibration_tasks.h"
#include "calibration/settings_fill.h"
#include "calibration/settings_write.h"

namespace orv {

WriteOutcome runCalibrationTask(Link& link, Task task) {
  switch (task) {
    case Task::WriteSettings:
      return writeSettings(link, readSettingsInput(link.ui, link.state.family));
    case Task::FullFromCounter: return calibrateFromCounter(link, CalibrationPoint::Full);
    case Task::EmptyFromCounter: return calibrateFromCounter(link, CalibrationPoint::Empty);
    case Task::FullFromEntry:
      return calibrateToValue(link, CalibrationPoint::Full, readCalibrationInput(link.ui, CalibrationPoint::Full));
    case Task::EmptyFromEntry:
      return calibrateToValue(link, CalibrationPoint::Empty,
                              readCalibrationInput(link.ui, CalibrationPoint::Empty));
    case Task::Status: break;  // the poll loop's own read
  }
  // Status, and any value outside the cases, ends here with NoSensor.
  return WriteOutcome::NoSensor;
}

Operations calibrationOperations() {
  // The lambda drops the outcome runCalibrationTask returns.
  return Operations{&fillSettingsForm, [](Link& link, Task task) { runCalibrationTask(link, task); }};
}

}  // namespace orv
