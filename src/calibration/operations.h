#pragma once
// What the calibration layer installs into the link: the settings fill and the queued tasks.

#include "calibration/task_guard.h"
#include "link/link.h"

namespace orv {

// Runs Install, fullFromCounter, emptyFromCounter, fullFromEntry or emptyFromEntry, reading the form the task
// needs as it starts; "status" runs nothing (NoSensor).
WriteOutcome runCalibrationTask(Link& link, Task task);

// fillSettingsForm, and runCalibrationTask as the runTask.
Operations calibrationOperations();

}  // namespace orv
