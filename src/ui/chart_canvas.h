#pragma once
// The tank table's chart: a white canvas with two axes, on which line segments are drawn and kept.
// Coordinates are canvas pixels, origin top left, y downwards. Deleting rows removes nothing, so
// segments of deleted rows stay and later ones are drawn over them; only a table that replaces the
// whole list (opened or recovered) clears the chart.

#include <QColor>
#include <QLineF>
#include <QWidget>

#include <vector>

namespace orv {

struct ChartSegment {
  QLineF line;
  QColor colour;
  double width = 2.0;
};

class ChartCanvas : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 185;
  static constexpr int kHeight = 180;

  explicit ChartCanvas(QWidget* parent = nullptr);

  void addSegment(double x1, double y1, double x2, double y2, const QColor& colour, double width = 2.0);
  void clear();
  const std::vector<ChartSegment>& segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ChartSegment> segments_;  // in drawing order
};

}  // namespace orv
