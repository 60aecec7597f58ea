#pragma once
// The calibration tab's buttons: checks of the two entries before a task is queued, and the
// full and empty values computed from the probe length.
//
// Thread rule: UI thread; touches only the form (through Display) and the task queue.

#include "link/app_state.h"
#include "link/display.h"

namespace orv {

enum class CalibrationButton { Full, Empty };

// The "Установить" button of the full or the empty row. Queues nothing unless both entries are
// whole numbers, 0 <= empty < full < 16000000 and a sensor is connected. Edit mode queues
// FullFromEntry then EmptyFromEntry in one step, whichever button was pressed.
void pressCalibrationButton(Display& ui, AppState& state, CalibrationButton button);

// The "Рассчитать" button: emptyValue and fullValue from probeLength (15 to 100 cm).
void calculateFullEmpty(Display& ui);

}  // namespace orv
