#pragma once
// What the calibration layer installs into the link: the settings fill and the queued tasks.

#include "link/link.h"

namespace orv {

// establishParameter, and a runTask that runs Install, FullCurrent, EmptyCurrent, Fullforced and
// Emptyforced (and nothing for "status").
Operations calibrationOperations();

}  // namespace orv
