/*
 * LevelChartWindow paints a LevelHistory it does not own. It repaints on the history's changed
 * signal only while visible, and on a one-second timer that runs only between show and hide, so
 * the time axis keeps sliding. Each paint maps time onto x, with now at the right edge and kSpan
 * ago at the left, and maps the value range of all series onto y. It then draws, in order, the
 * axis labels, the dashed settled lines, the other sensors' lines, the connected sensor's line,
 * the legend and the settled rings.
 */
#include "ui/level_chart_window.h"

#include <QEvent>
#include <QPainter>
#include <QFontMetrics>
#include <QPainterPath>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "ui/level_chart_history.h"
#include "ui/live_texts.h"

namespace orv {
namespace {

// The repaint period of the sliding axis; points move left by about 1/600 of the plot width each
// tick.
constexpr std::chrono::seconds kSlidePeriod{1};
constexpr int kMarginLeft = 56;
constexpr int kMarginRight = 30;  // room for "сейчас" under the right edge
constexpr int kMarginTop = 12;
constexpr int kMarginBottom = 28;
constexpr double kLineWidth = 2.0;
constexpr double kPointRadius = 2.5;
constexpr double kMarkRadius = 4.0;
// With kSpan at 10 minutes, tick i is labelled 10*(5-i)/5 minutes ago, which gives 10, 8, 6, 4, 2
// and then "now".
constexpr int kTimeTicks = 5;  // every two minutes

using Clock = LevelHistory::Clock;

constexpr int kLegendLine = 16;

// Wraps around the palette, so a seventh sensor (index 6) reuses the first colour.
QColor otherColour(std::size_t index) {
  const auto& colours = LevelChartWindow::kOtherColours;
  return QColor(colours[index % std::size(colours)]);
}

// Value range of every reading shown, widened a little so that a flat line is not on the frame.
std::pair<double, double> valueRange(const LevelHistory& history) {
  // Precondition: the connected sensor has at least one sample. paintEvent returns before calling
  // this when it has none.
  double low = history.samples().front().value;
  double high = low;
  const auto take = [&](const std::deque<LevelHistory::Sample>& samples) {
    for (const auto& s : samples) {
      low = std::min(low, s.value);
      high = std::max(high, s.value);
    }
  };
  take(history.samples());
  for (const auto& series : history.others()) take(series.samples);
  // The pad is at least 1, so a flat reading of 100 gives 99..101 and high never equals low in
  // yOf; a 0..1000 range pads by 50 to -50..1050.
  const double pad = std::max(1.0, (high - low) * 0.05);
  return {low - pad, high + pad};
}

}  // namespace

LevelChartWindow::LevelChartWindow(const LevelHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history) {
  setObjectName(QStringLiteral("levelChartWindow"));
  setLiveWindowTitle(this, tx("LevelChartWindow", "График уровня"));
  setFixedSize(kWidth, kHeight);
  // Allowed because paintEvent fills the whole rect in white before drawing anything.
  setAttribute(Qt::WA_OpaquePaintEvent);
  slide_.setInterval(kSlidePeriod);
  // qOverload picks the no-argument update so that it matches timeout's signature.
  connect(&slide_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
  // Closed (hidden), the window is not painted: the history goes on recording alone.
  connect(&history, &LevelHistory::changed, this, [this] {
    if (isVisible()) update();
  });
}

void LevelChartWindow::showEvent(QShowEvent* event) {
  // The timer runs only while shown; hideEvent stops it.
  slide_.start();
  QWidget::showEvent(event);
}

void LevelChartWindow::hideEvent(QHideEvent* event) {
  slide_.stop();
  QWidget::hideEvent(event);
}

void LevelChartWindow::changeEvent(QEvent* event) {
  // The axis labels are painted, not kept: a new language shows at once, not at the next tick.
  if (event->type() == QEvent::LanguageChange) update();
  QWidget::changeEvent(event);
}

void LevelChartWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // At 520 by 300 this gives a plot 434 wide and 260 tall, starting at (56, 12).
  const QRectF plot(kMarginLeft, kMarginTop, width() - kMarginLeft - kMarginRight,
                    height() - kMarginTop - kMarginBottom);

  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  const auto span = std::chrono::duration<double>(LevelHistory::kSpan).count();
  for (int i = 0; i <= kTimeTicks; ++i) {
    const double x = plot.left() + plot.width() * i / kTimeTicks;
    const int minutesAgo = int(LevelHistory::kSpan.count()) * (kTimeTicks - i) / kTimeTicks;
    const QString label = minutesAgo == 0 ? tx("LevelChartWindow", "сейчас").text()
                                          : tx("LevelChartWindow", "−%1 мин").text().arg(minutesAgo);
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
    // Each label sits in an 80-pixel box centred on its tick, under the frame.
    painter.drawText(QRectF(x - 40, plot.bottom() + 6, 80, 18), Qt::AlignHCenter | Qt::AlignTop, label);
  }

  const auto& samples = history_.samples();
  // When the connected sensor has no samples, only this message is drawn, even if other series
  // hold readings.
  if (samples.empty()) {
    painter.drawText(plot, Qt::AlignCenter, tx("LevelChartWindow", "Нет показаний"));
    return;
  }

  // Taking the later of the clock and the last sample keeps a sample stamped ahead of now at the
  // right edge.
  const Clock::time_point now = std::max(Clock::now(), samples.back().at);
  // Plain copies: clang does not let a lambda capture a structured binding.
  const auto range = valueRange(history_);
  const double low = range.first;
  const double high = range.second;
  // A point 0 s old lands on the right edge, 300 s old in the middle and 600 s old on the left
  // edge; older points fall left of the plot and are clipped.
  const auto xOf = [&](Clock::time_point at) {
    const double ago = std::chrono::duration<double>(now - at).count();
    return plot.right() - plot.width() * ago / span;
  };
  // low maps to the bottom edge and high to the top edge.
  const auto yOf = [&](double value) { return plot.bottom() - plot.height() * (value - low) / (high - low); };

  // The top and bottom labels give the padded range rounded to whole numbers.
  painter.drawText(QRectF(0, plot.top() - 8, kMarginLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(high, 'f', 0));
  painter.drawText(QRectF(0, plot.bottom() - 8, kMarginLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(low, 'f', 0));

  painter.setRenderHint(QPainter::Antialiasing);
  // Clipping keeps points older than the span, which remain until the next trim, out of the
  // margins and labels.
  painter.setClipRect(plot);

  // Settled moments: a line across the plot, under the readings.
  painter.setPen(QPen(QColor(kSettledColour), 1, Qt::DashLine));
  for (const Clock::time_point at : history_.settled()) {
    const double x = xOf(at);
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
  }

  const auto drawLine = [&](const std::deque<LevelHistory::Sample>& points, const QColor& colour) {
    QPainterPath line;
    for (const auto& s : points) {
      const QPointF p(xOf(s.at), yOf(s.value));
      // A new subpath starts at the first point and at every point flagged afterGap, so there is
      // no line across a disconnection.
      if (line.elementCount() == 0 || s.afterGap) {
        line.moveTo(p);
      } else {
        line.lineTo(p);
      }
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, kLineWidth));
    painter.drawPath(line);
    painter.setBrush(colour);
    for (const auto& s : points) painter.drawEllipse(QPointF(xOf(s.at), yOf(s.value)), kPointRadius, kPointRadius);
  };
  const auto& others = history_.others();
  for (std::size_t i = 0; i < others.size(); ++i) drawLine(others[i].samples, otherColour(i));
  // The connected sensor is drawn last so that its line lies on top of the others.
  drawLine(samples, QColor(kLineColour));

  // With several sensors, a legend names each line by address.
  if (!others.empty()) {
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics metrics = painter.fontMetrics();
    double y = plot.top() + 4;
    const auto entry = [&](std::uint8_t address, const QColor& colour) {
      const double mid = y + metrics.height() / 2.0;
      painter.setPen(QPen(colour, kLineWidth));
      painter.drawLine(QPointF(plot.left() + 6, mid), QPointF(plot.left() + 6 + kLegendLine, mid));
      painter.setPen(Qt::black);
      painter.drawText(QPointF(plot.left() + 10 + kLegendLine, y + metrics.ascent()),
                       tx("LevelChartWindow", "Адрес %1").text().arg(address));
      y += metrics.height();
    };
    // The connected sensor comes first, then the others in the same order and colours as their
    // lines.
    entry(history_.firstAddress(), QColor(kLineColour));
    for (std::size_t i = 0; i < others.size(); ++i) entry(others[i].address, otherColour(i));
  }

  // The reading at each settled moment gets a ring: the last one shown at or before it.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(kSettledColour), kLineWidth));
  for (const Clock::time_point at : history_.settled()) {
    // upper_bound finds the first sample later than the mark, so the one before it is the last
    // shown at or before it. This relies on samples being in time order, as they are appended.
    const auto after = std::upper_bound(samples.begin(), samples.end(), at,
                                        [](Clock::time_point t, const auto& s) { return t < s.at; });
    // A mark older than every kept sample has no reading to ring.
    if (after == samples.begin()) continue;
    const auto& s = *std::prev(after);
    painter.drawEllipse(QPointF(xOf(at), yOf(s.value)), kMarkRadius, kMarkRadius);
  }
}

}  // namespace orv
