#pragma once
// The four calibration tasks: full or empty point from the current counter, or set to the value
// typed in the calibration tab.
//
// Thread rule: run on the link thread between two status reads; the forced tasks read their entry
// once, when they start to run, not when they were queued.

#include <QString>

#include <cstdint>
#include <optional>

#include "calibration/task_guard.h"
#include "link/link.h"
#include "link/wording.h"

namespace orv {

enum class CalibrationPoint { Full, Empty };

// The typed entry of a forced task, as the form held it.
struct CalibrationInput {
  QString entry;  // fullValue for the full point, emptyValue for the empty one
};

CalibrationInput readCalibrationInput(Display& ui, CalibrationPoint point);

// Why the counter cannot become the point: it would leave "Пустой" at or above "Полный" (a tank
// measured the wrong way round), as the window's tooltip and the command line show it.
std::optional<QString> invertedCalibration(CalibrationPoint point, std::uint32_t counter, std::uint32_t empty,
                                           std::uint32_t full, Wording wording = Wording::Shown);

// The point set from the sensor's own counter; Inverted, with nothing written, when
// invertedCalibration refuses the counter read afresh (ADDRESSED: a status record first).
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
