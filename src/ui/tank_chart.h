#pragma once
// Where the tank table's rows land on the chart canvas and in which colour their segments are
// drawn. The scale D comes from the table's rules (chartScale); the pixels live here.
//
// Thread rule: pure functions, for the UI thread.

#include <QColor>
#include <QPointF>

#include <optional>

#include "calibration/tank_table.h"

namespace orv {

// Segment colours, alternating with the row count.
inline constexpr const char* kSegmentOdd = "#ff6f18";
inline constexpr const char* kSegmentEven = "GREEN";

// Canvas pixels: x = reading / 5.6 / D, y = 180 - litres / 5.
QPointF chartPoint(const TankRow& row, double scale);

struct TankSegment {
  QPointF from;
  QPointF to;
  QColor colour;
};

// The segment drawn when the table grows to `rowCount` rows; nullopt for a scale of 0.
std::optional<TankSegment> tankSegment(const TankRow& previous, const TankRow& added, double scale,
                                       int rowCount);

}  // namespace orv
