/*
 * Maps tank rows to canvas points, and pairs each new row with the row before it as one coloured
 * segment.
 */
#include "ui/tank_chart.h"

namespace orv {
namespace {

constexpr double kPixelsPerReading = 5.6;  // before dividing by D
constexpr double kLitresPerPixel = 5.0;
constexpr double kChartBottom = 180.0;

}  // namespace

// Example: reading 560, litres 100, scale 2 gives x = 560 / 5.6 / 2 = 50 and y = 180 - 100 / 5 =
// 160.
QPointF chartPoint(const TankRow& row, double scale) {
  return {double(row.reading) / kPixelsPerReading / scale,
          kChartBottom - double(row.litres) / kLitresPerPixel};
}

std::optional<TankSegment> tankSegment(const TankRow& previous, const TankRow& added, double scale,
                                       int rowCount) {
  // A zero scale would divide by zero in chartPoint, so no segment is made.
  if (scale == 0.0) return std::nullopt;
  return TankSegment{chartPoint(previous, scale), chartPoint(added, scale),
                     QColor(QLatin1StringView(rowCount % 2 != 0 ? kSegmentOdd : kSegmentEven))};
}

}  // namespace orv
