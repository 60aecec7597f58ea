/*
 * Paints the chart: a white fill, then a vertical and a horizontal axis drawn as arrows from the
 * bottom-left corner, then each stored segment in the order it was added. addSegment and clear
 * only change the list and call update(), so Qt repaints the whole canvas later instead of drawing
 * each segment at once.
 */
#include "ui/chart_canvas.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace orv {

namespace {

constexpr double kAxisWidth = 2.0;
// Arrowhead: tip to neck along the line, tip to the wing points along the line, wing spread
// beyond the line's edge.
constexpr double kArrowNeck = 8.0;
constexpr double kArrowLength = 10.0;
constexpr double kArrowSpread = 3.0;

// The axes end in arrowheads, so the line stops at the arrow's neck.
void drawArrow(QPainter& painter, QPointF from, QPointF to) {
  const QLineF line(from, to);
  const double length = line.length();
  // A zero-length line has no direction, and dividing by its length would give NaN, so nothing is
  // drawn.
  if (length <= 0.0) return;
  const QPointF unit = (to - from) / length;
  // The normal is the direction turned a quarter turn. With half = 1 + 3 = 4, the wing points lie
  // 10 px back from the tip and 4 px either side of the line. The neck at 8 px back makes the head
  // notched.
  const QPointF normal(-unit.y(), unit.x());
  const QPointF neck = to - unit * kArrowNeck;
  const QPointF back = to - unit * kArrowLength;
  const double half = kAxisWidth / 2.0 + kArrowSpread;

  painter.setPen(QPen(Qt::black, kAxisWidth, Qt::SolidLine, Qt::FlatCap));
  // FlatCap ends the line exactly at the neck instead of extending it past the end point into the
  // head.
  painter.drawLine(from, neck);
  QPainterPath head;
  head.moveTo(to);
  head.lineTo(back + normal * half);
  head.lineTo(neck);
  head.lineTo(back - normal * half);
  head.closeSubpath();
  painter.fillPath(head, Qt::black);
}

}  // namespace

ChartCanvas::ChartCanvas(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("graf"));
  setFixedSize(kWidth, kHeight);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void ChartCanvas::addSegment(double x1, double y1, double x2, double y2, const QColor& colour, double width) {
  segments_.push_back({QLineF(x1, y1, x2, y2), colour, width});
  update();
}

void ChartCanvas::clear() {
  segments_.clear();
  update();
}

void ChartCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setRenderHint(QPainter::Antialiasing);
  // Both axes start on the bottom edge (y = kHeight). The vertical one stands 3 px in, so its
  // 2-pixel line lies inside the canvas.
  drawArrow(painter, QPointF(3, kHeight), QPointF(3, 0));
  drawArrow(painter, QPointF(0, kHeight), QPointF(kWidth, kHeight));
  for (const ChartSegment& s : segments_) {
    // Round caps let consecutive segments that share an end point join without a visible gap.
    painter.setPen(QPen(s.colour, s.width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(s.line);
  }
}

}  // namespace orv
