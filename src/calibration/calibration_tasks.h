#pragma once
// The four calibration tasks: full or empty point from the current counter, or set to the value
// typed in the calibration tab.
//
// Thread rule: run on the link thread between two status reads; the forced tasks read their entry
// once, when they start to run, not when they were queued.

#include <QString>

#include "calibration/task_guard.h"
#include "link/link.h"

namespace orv {

enum class CalibrationPoint { Full, Empty };

// The typed entry of a forced task, as the form held it.
struct CalibrationInput {
  QString entry;  // fullValue for the full point, emptyValue for the empty one
};

CalibrationInput readCalibrationInput(Display& ui, CalibrationPoint point);

// The point set from the sensor's own counter.
WriteOutcome calibrateFromCounter(Link& link, CalibrationPoint point);
// The point set to the typed value, which must be a non-negative whole number that fits 32 bits,
// else the connection ends (onSensorLost, BadEntry) before anything is sent.
WriteOutcome calibrateToValue(Link& link, CalibrationPoint point, const CalibrationInput& input);

void fullFromCounter(Link& link);
void emptyFromCounter(Link& link);
// Read their entry, then calibrateToValue.
void fullFromEntry(Link& link);
void emptyFromEntry(Link& link);

}  // namespace orv
