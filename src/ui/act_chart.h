#pragma once
// The scale of the act's chart: litres (up) against reading (across), both axes fitted to the
// table with tick steps of 1, 2 or 5 times a power of ten, so a 50-litre tank and a 10,000-litre
// one both fill the same box.
//
// Thread rule: pure functions.

#include <QPointF>
#include <QRectF>

#include <cstdint>
#include <vector>

namespace orv {

struct CalibrationAct;

// An axis from `low` to `high` with a tick every `step`; all three are whole multiples of the step.
struct ActAxis {
  double low = 0.0;
  double high = 1.0;
  double step = 1.0;
  std::vector<double> ticks() const;
};

// Ticks for values from `min` to `max`: about `wanted` steps between them (at most wanted + 2),
// the step 1, 2 or 5 times a power of ten and at least 1, since litres and readings are whole
// numbers. An empty range is widened to one step either way.
ActAxis niceAxis(double min, double max, int wanted);

// The chart's axes and where a point lands in `plot` (page units, y down).
struct ActChartFrame {
  ActAxis reading;  // across
  ActAxis litres;   // up; starts at 0 for a table that starts at 0
  QRectF plot;
  QPointF point(double readingValue, double litresValue) const;
};

// Axes fitted to every reading of every sensor and every row's litres.
ActChartFrame actChartFrame(const CalibrationAct& act, const QRectF& plot);

}  // namespace orv
