#pragma once
// The facts the act prints of each column's sensor, taken from the sensors that recorded the
// column's readings rather than from whatever sensor is connected when the act is made. A fact is
// printed only when every row behind the column knows it and all agree: a table opened from a
// file, or continued with another sensor, prints "—" where its sensors are not known.
//
// Thread rule: pure functions.

#include <vector>

#include "calibration/tank_columns.h"
#include "ui/calibration_act.h"
#include "ui/table_sensors.h"

namespace orv {

// One column's facts from the sensors that recorded its readings (nullopt: a row whose sensor is
// not known). No row at all: nothing is known.
ActSensor actSensorOf(const std::vector<std::optional<RecordedSensor>>& recorders);

// Every column of the table: the list's readings first, then one per further sensor of
// `columns`. `rows` holds one entry per row of the list; a further column counts only the rows
// with a reading in it.
std::vector<ActSensor> actSensorsOf(const std::vector<TableSensors::RowSensors>& rows, const TankColumns& columns);

}  // namespace orv
