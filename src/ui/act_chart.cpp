/*
 * Fits the calibration chart's two axes to an act's data and maps values into the plot rectangle.
 * actChartFrame scans every row's litres and each present reading and hands each range to
 * niceAxis. niceAxis picks a 1, 2 or 5 step through niceStep and rounds both ends outward to whole
 * steps. ActChartFrame::point then scales linearly between each axis's low and high.
 */
#include "ui/act_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui/calibration_act.h"

namespace orv {
namespace {

constexpr int kReadingTicks = 8;
constexpr int kLitresTicks = 6;

double niceStep(double range, int wanted) {
  const double raw = range / std::max(wanted, 1);
  // Steps below 1 become 1, and so does a NaN step, since the negated comparison is true for NaN;
  // range 4 with 8 wanted gives raw 0.5, step 1.
  if (!(raw > 1.0)) return 1.0;
  // Range 730 with 8 wanted: raw 91.25, magnitude 10, fraction 9.125, nice 10, step 100.
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / magnitude;
  // The smallest of 1, 2, 5, 10 not below the raw step keeps the tick count at or under `wanted`.
  const double nice = fraction <= 1.0 ? 1.0 : fraction <= 2.0 ? 2.0 : fraction <= 5.0 ? 5.0 : 10.0;
  return nice * magnitude;
}

}  // namespace

std::vector<double> ActAxis::ticks() const {
  std::vector<double> out;
  // Rounding absorbs floating error in the division, so the last tick lands on high rather than
  // one short.
  const auto count = static_cast<long long>(std::llround((high - low) / step));
  for (long long i = 0; i <= count; ++i) out.push_back(low + static_cast<double>(i) * step);
  return out;
}

ActAxis niceAxis(double min, double max, int wanted) {
  if (max < min) std::swap(min, max);
  if (max == min) {
    min -= 1.0;
    max += 1.0;
  }
  const double step = niceStep(max - min, wanted);
  // Ends go outward to whole steps: min 3, max 730, step 100 give low 0 and high 800.
  return {std::floor(min / step) * step, std::ceil(max / step) * step, step};
}

QPointF ActChartFrame::point(double readingValue, double litresValue) const {
  const double x = plot.left() + (readingValue - reading.low) / (reading.high - reading.low) * plot.width();
  const double y = plot.bottom() - (litresValue - litres.low) / (litres.high - litres.low) * plot.height();
  return {x, y};
}

ActChartFrame actChartFrame(const CalibrationAct& act, const QRectF& plot) {
  double minReading = std::numeric_limits<double>::max();
  double maxReading = std::numeric_limits<double>::lowest();
  // Both litres bounds start at zero, so the litres axis always includes 0 whatever the rows hold.
  double minLitres = 0.0;
  double maxLitres = 0.0;
  for (const ActRow& row : act.rows) {
    minLitres = std::min(minLitres, static_cast<double>(row.litres));
    maxLitres = std::max(maxLitres, static_cast<double>(row.litres));
    for (const auto& reading : row.readings) {
      if (!reading) continue;
      minReading = std::min(minReading, static_cast<double>(*reading));
      maxReading = std::max(maxReading, static_cast<double>(*reading));
    }
  }
  if (minReading > maxReading) minReading = maxReading = 0.0;  // no reading at all
  return {niceAxis(minReading, maxReading, kReadingTicks), niceAxis(minLitres, maxLitres, kLitresTicks), plot};
}

}  // namespace orv
