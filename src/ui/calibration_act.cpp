#include "ui/calibration_act.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <array>
#include <cmath>

#include "link/atomic_file.h"
#include "texts/ui_text.h"
#include "ui/act_chart.h"
#include "ui/act_layout.h"

namespace orv {
namespace {

const QString kFontFamily = QStringLiteral("Liberation Sans");  // has Cyrillic; the .deb depends on it
constexpr double kTitleSize = 15.0;
constexpr double kTextSize = 10.0;
constexpr double kSmallSize = 8.0;
const QColor kInk(0x00, 0x00, 0x00);
const QColor kGrid(0xd0, 0xd0, 0xd0);
const QColor kFallMark(0xd0, 0x00, 0x00);
const QString kFallSign = QStringLiteral("↓");

QFont actFont(double size, bool bold = false) {
  QFont font(kFontFamily);
  font.setPointSizeF(size);
  font.setBold(bold);
  return font;
}

QString orDash(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("—") : text; }
QString numberOrDash(int value) { return value < 0 ? QStringLiteral("—") : QString::number(value); }

QString sensorCaption(std::size_t column) { return tx("CalibrationAct", "Датчик %1").text().arg(column + 1); }

// The act is made for people: it is written in the interface's language.
constexpr UiText kActTitle = tx("CalibrationAct", "Акт тарировки топливного бака");

// Draws the act page by page; `y` is the top of the next free line on the current page.
class ActPainter {
 public:
  ActPainter(QPdfWriter& writer, const CalibrationAct& act) : writer_(writer), act_(act), painter_(&writer) {}

  bool ok() const { return painter_.isActive(); }

  void draw() {
    heading();
    sensors();
    chart();
    table();
    signatures();
    footer();
    painter_.end();
  }

 private:
  void text(const QRectF& box, const QString& value, int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    painter_.drawText(box, flags, value);
  }

  void newPage() {
    footer();
    writer_.newPage();
    ++page_;
    y_ = act_layout::kMargin;
  }

  void footer() {
    painter_.setFont(actFont(kSmallSize));
    painter_.setPen(kInk);
    text({act_layout::kMargin, act_layout::kPageHeight - act_layout::kMargin + 6.0, act_layout::contentWidth(), 12.0},
         tx("CalibrationAct", "Страница %1").text().arg(page_), Qt::AlignRight | Qt::AlignVCenter);
  }

  void heading() {
    painter_.setPen(kInk);
    painter_.setFont(actFont(kTitleSize, true));
    text({act_layout::kMargin, y_, act_layout::contentWidth(), act_layout::kTitleHeight},
         kActTitle, Qt::AlignHCenter | Qt::AlignVCenter);
    y_ += act_layout::kTitleHeight;
    painter_.setFont(actFont(kTextSize));
    text({act_layout::kMargin, y_, act_layout::contentWidth(), act_layout::kLine},
         tx("CalibrationAct", "Дата и время: %1").text().arg(act_.made.toString(QStringLiteral("dd.MM.yyyy HH:mm"))),
         Qt::AlignHCenter | Qt::AlignVCenter);
    y_ += act_layout::kLine * 1.5;

    const std::array<std::pair<QString, QString>, 6> fields{{
        {tx("CalibrationAct", "Организация:"), act_.organisation},
        {tx("CalibrationAct", "Техник:"), act_.technician},
        {tx("CalibrationAct", "Транспортное средство:"), act_.vehicle},
        {tx("CalibrationAct", "Госномер:"), act_.plate},
        {tx("CalibrationAct", "Объём бака, л:"), act_.tankVolume},
        {tx("CalibrationAct", "Примечание:"), act_.note},
    }};
    const QFontMetricsF metrics(actFont(kTextSize), &writer_);
    const double valueWidth = act_layout::contentWidth() - act_layout::kCaptionWidth;
    for (const auto& [caption, value] : fields) {
      painter_.setFont(actFont(kTextSize, true));
      text({act_layout::kMargin, y_, act_layout::kCaptionWidth, act_layout::kLine}, caption);
      painter_.setFont(actFont(kTextSize));
      text({act_layout::kMargin + act_layout::kCaptionWidth, y_, valueWidth, act_layout::kLine},
           metrics.elidedText(orDash(value), Qt::ElideRight, valueWidth));
      y_ += act_layout::kLine;
    }
    y_ += act_layout::kGap;
  }

  // One line per sensor: the columns are the sensor's facts.
  void sensors() {
    const std::array<QString, 7> captions{
        tx("CalibrationAct", "Датчик"),    tx("CalibrationAct", "Семейство"), tx("CalibrationAct", "Сетевой адрес"),
        tx("CalibrationAct", "Версия ПО"), tx("CalibrationAct", "Порт"),      tx("CalibrationAct", "Полный"),
        tx("CalibrationAct", "Пустой")};
    const auto widths = act_layout::sensorColumnWidths();
    painter_.setFont(actFont(kTextSize, true));
    gridRow(captions, widths);
    painter_.setFont(actFont(kTextSize));
    for (std::size_t i = 0; i < act_.sensors.size(); ++i) {
      const ActSensor& s = act_.sensors[i];
      gridRow(std::array<QString, 7>{sensorCaption(i), actFamilyName(s.family), numberOrDash(s.address), numberOrDash(s.firmware),
               orDash(s.port), orDash(s.full), orDash(s.empty)},
              widths);
    }
    y_ += act_layout::kGap;
  }

  void gridRow(const std::array<QString, 7>& cells, const std::array<double, 7>& widths) {
    double x = act_layout::kMargin;
    const QFontMetricsF metrics(painter_.font(), &writer_);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const QRectF box(x, y_, widths[i], act_layout::kLine);
      painter_.setPen(kGrid);
      painter_.drawRect(box);
      painter_.setPen(kInk);
      const double room = widths[i] - 2 * act_layout::kCellPadding;
      text(box.adjusted(act_layout::kCellPadding, 0, -act_layout::kCellPadding, 0),
           metrics.elidedText(cells[i], Qt::ElideRight, room));
      x += widths[i];
    }
    y_ += act_layout::kLine;
  }

  void chart() {
    const QRectF plot = act_layout::chartPlot(act_.sensors.size());
    const ActChartFrame frame = actChartFrame(act_, plot);
    painter_.setFont(actFont(kTextSize, true));
    painter_.setPen(kInk);
    text({act_layout::kMargin, y_, act_layout::contentWidth(), act_layout::kLine},
         tx("CalibrationAct", "График тарировки"));

    painter_.setFont(actFont(kSmallSize));
    const QFontMetricsF metrics(painter_.font(), &writer_);
    for (const double tick : frame.reading.ticks()) {
      const double x = frame.point(tick, frame.litres.low).x();
      painter_.setPen(QPen(kGrid, 0.5));
      painter_.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      painter_.setPen(kInk);
      text({x - 30.0, plot.bottom() + 2.0, 60.0, act_layout::kLine}, QString::number(std::llround(tick)),
           Qt::AlignHCenter | Qt::AlignTop);
    }
    for (const double tick : frame.litres.ticks()) {
      const double y = frame.point(frame.reading.low, tick).y();
      painter_.setPen(QPen(kGrid, 0.5));
      painter_.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      painter_.setPen(kInk);
      text({plot.left() - 52.0, y - act_layout::kLine / 2, 48.0, act_layout::kLine},
           QString::number(std::llround(tick)), Qt::AlignRight | Qt::AlignVCenter);
    }
    painter_.setPen(QPen(kInk, 0.8));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(plot);
    text({plot.left(), plot.bottom() + act_layout::kLine, plot.width(), act_layout::kLine},
         tx("CalibrationAct", "Показание датчика"), Qt::AlignHCenter | Qt::AlignVCenter);
    painter_.save();
    painter_.translate(act_layout::kMargin + 2.0, plot.center().y());
    painter_.rotate(-90.0);
    text({-plot.height() / 2, -2.0, plot.height(), metrics.height() + 2.0}, tx("CalibrationAct", "Литры"),
         Qt::AlignHCenter | Qt::AlignTop);
    painter_.restore();

    painter_.setClipRect(plot.adjusted(-2, -2, 2, 2));
    for (std::size_t column = 0; column < act_.sensors.size(); ++column) sensorLine(frame, column);
    painter_.setClipping(false);

    // The legend under the axis caption: a short stroke in the sensor's colour and its name.
    double x = plot.left();
    const double legendY = plot.bottom() + 2 * act_layout::kLine;
    for (std::size_t column = 0; column < act_.sensors.size(); ++column) {
      painter_.setPen(QPen(act_layout::lineColour(column), act_layout::kLineWidth));
      painter_.drawLine(QPointF(x, legendY + act_layout::kLine / 2), QPointF(x + 18.0, legendY + act_layout::kLine / 2));
      painter_.setPen(kInk);
      text({x + 22.0, legendY, 80.0, act_layout::kLine}, sensorCaption(column));
      x += 110.0;
    }
    y_ = act_layout::chartBottom(act_.sensors.size()) + act_layout::kGap;
  }

  void sensorLine(const ActChartFrame& frame, std::size_t column) {
    QPainterPath path;
    bool open = false;  // a missing reading breaks the line
    int points = 0;
    for (const ActRow& row : act_.rows) {
      const auto& reading = column < row.readings.size() ? row.readings[column] : std::nullopt;
      if (!reading) {
        open = false;
        continue;
      }
      const QPointF p = frame.point(static_cast<double>(*reading), static_cast<double>(row.litres));
      if (open) {
        path.lineTo(p);
      } else {
        path.moveTo(p);
        open = true;
      }
      ++points;
    }
    const QColor colour = act_layout::lineColour(column);
    painter_.setPen(QPen(colour, act_layout::kLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    if (points == 1) {  // a single row is a dot, not nothing
      painter_.setBrush(colour);
      painter_.drawEllipse(path.currentPosition(), 2.0, 2.0);
      painter_.setBrush(Qt::NoBrush);
    }
  }

  std::vector<double> tableWidths() const {
    std::vector<double> widths{act_layout::kRowNumberWidth, act_layout::kLitresWidth};
    for (std::size_t i = 0; i < act_.sensors.size(); ++i) widths.push_back(act_layout::readingWidth(act_.sensors.size()));
    return widths;
  }

  void tableHeader(const std::vector<double>& widths) {
    painter_.setFont(actFont(kTextSize, true));
    std::vector<QString> cells{tx("CalibrationAct", "№"), tx("CalibrationAct", "Литры")};
    for (std::size_t i = 0; i < act_.sensors.size(); ++i) cells.push_back(sensorCaption(i));
    double x = act_layout::kMargin;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const QRectF box(x, y_, widths[i], act_layout::kRow);
      painter_.setPen(kGrid);
      painter_.drawRect(box);
      painter_.setPen(kInk);
      text(box.adjusted(act_layout::kCellPadding, 0, -act_layout::kCellPadding, 0), cells[i],
           Qt::AlignRight | Qt::AlignVCenter);
      x += widths[i];
    }
    y_ += act_layout::kRow;
    painter_.setFont(actFont(kTextSize));
  }

  bool fits(double height) const { return y_ + height <= act_layout::kPageHeight - act_layout::kMargin; }

  void table() {
    const auto widths = tableWidths();
    if (!fits(2 * act_layout::kRow)) newPage();
    tableHeader(widths);
    for (std::size_t index = 0; index < act_.rows.size(); ++index) {
      if (!fits(act_layout::kRow)) {
        newPage();
        tableHeader(widths);
      }
      const ActRow& row = act_.rows[index];
      double x = act_layout::kMargin;
      const auto cell = [&](double width, const QString& value, const QColor& colour) {
        const QRectF box(x, y_, width, act_layout::kRow);
        painter_.setPen(kGrid);
        painter_.drawRect(box);
        painter_.setPen(colour);
        text(box.adjusted(act_layout::kCellPadding, 0, -act_layout::kCellPadding, 0), value,
             Qt::AlignRight | Qt::AlignVCenter);
        x += width;
      };
      cell(widths[0], QString::number(index + 1), kInk);
      cell(widths[1], QString::number(row.litres), kInk);
      for (std::size_t column = 0; column < act_.sensors.size(); ++column) {
        const auto& reading = column < row.readings.size() ? row.readings[column] : std::nullopt;
        if (!reading) {
          cell(widths[column + 2], QStringLiteral("—"), kInk);
        } else if (actReadingFalls(act_, index, column)) {
          cell(widths[column + 2], QString::number(*reading) + QStringLiteral(" ") + kFallSign, kFallMark);
        } else {
          cell(widths[column + 2], QString::number(*reading), kInk);
        }
      }
      y_ += act_layout::kRow;
    }
    if (!fits(act_layout::kLine)) newPage();
    painter_.setFont(actFont(kSmallSize));
    painter_.setPen(kInk);
    text({act_layout::kMargin, y_, act_layout::contentWidth(), act_layout::kLine},
         kFallSign + tx("CalibrationAct", " — показание не выше, чем в предыдущей строке").text());
    y_ += act_layout::kLine + act_layout::kGap;
  }

  void signatures() {
    if (!fits(act_layout::kSignaturesHeight)) newPage();
    painter_.setFont(actFont(kTextSize));
    const double half = act_layout::contentWidth() / 2;
    const std::array<std::pair<QString, QString>, 2> signers{{
        {tx("CalibrationAct", "Техник"), act_.technician},
        {tx("CalibrationAct", "Заказчик"), QString()},
    }};
    double x = act_layout::kMargin;
    const double lineY = y_ + act_layout::kSignaturesHeight - act_layout::kLine * 2;
    for (const auto& [caption, name] : signers) {
      painter_.setPen(kInk);
      text({x, lineY - act_layout::kLine, 70.0, act_layout::kLine}, caption);
      painter_.setPen(QPen(kInk, 0.6));
      painter_.drawLine(QPointF(x + 70.0, lineY), QPointF(x + half - 20.0, lineY));
      painter_.setFont(actFont(kSmallSize));
      text({x + 70.0, lineY + 2.0, half - 90.0, act_layout::kLine},
           name.trimmed().isEmpty() ? tx("CalibrationAct", "(подпись, ФИО)").text()
                                    : tx("CalibrationAct", "(подпись) ").text() + name,
           Qt::AlignHCenter | Qt::AlignTop);
      painter_.setFont(actFont(kTextSize));
      x += half;
    }
    y_ += act_layout::kSignaturesHeight;
  }

  QPdfWriter& writer_;
  const CalibrationAct& act_;
  QPainter painter_;
  double y_ = act_layout::kMargin;
  int page_ = 1;
};

}  // namespace

QString actFamilyName(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return QStringLiteral("ADDRESSED");
    case SensorFamily::Digital: return QStringLiteral("DIGITAL");
    case SensorFamily::Analog: return QStringLiteral("ANALOG");
    case SensorFamily::None: break;
  }
  return tx("CalibrationAct", "неизвестно");
}

bool actReadingFalls(const CalibrationAct& act, std::size_t index, std::size_t column) {
  if (index == 0 || index >= act.rows.size()) return false;
  const auto& rows = act.rows;
  const auto at = [&](std::size_t i) {
    return column < rows[i].readings.size() ? rows[i].readings[column] : std::nullopt;
  };
  const auto now = at(index);
  const auto before = at(index - 1);
  return now && before && *now <= *before;
}

QByteArray calibrationActPdf(const CalibrationAct& act) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // One device unit per point: the layout is written in points.
    writer.setResolution(act_layout::kPointsPerInch);
    writer.setTitle(kActTitle);
    writer.setCreator(QStringLiteral("Orvanta Monitor"));
    ActPainter painter(writer, act);
    if (!painter.ok()) return {};
    painter.draw();
  }
  return buffer.data();
}

ActWriteError writeCalibrationAct(const QString& path, const CalibrationAct& act) {
  const QByteArray pdf = calibrationActPdf(act);
  if (pdf.isEmpty()) return ActWriteError::NotMade;
  switch (writeFileAtomically(path, pdf)) {
    case FileWriteError::None: return ActWriteError::None;
    case FileWriteError::DiskFull: return ActWriteError::DiskFull;
    case FileWriteError::NotWritten: break;
  }
  return ActWriteError::NotWritten;
}

}  // namespace orv
