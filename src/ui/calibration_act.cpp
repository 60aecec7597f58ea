/*
 * Renders a CalibrationAct as an A4 PDF in memory and writes it to disk through an atomic file
 * write. ActPainter draws the sections in a fixed order: heading, sensor facts, chart, reading
 * table, signatures. It keeps a running y position and calls newPage whenever the next block would
 * cross the content bottom; newPage stamps the page-number footer of the page it leaves, and draw
 * stamps the last one. When sensors do not fit side by side, the reading table is split into
 * several stacked tables. actReadingFalls decides which reading cells carry the fall mark, both
 * when column widths are measured and when cells are drawn.
 */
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

#include <algorithm>
#include <array>
#include <cmath>

#include "link/atomic_file.h"
#include "texts/ui_text.h"
#include "ui/act_chart.h"
#include "ui/act_layout.h"

namespace orv {
namespace {

const QString kFontFamily = QStringLiteral("Liberation Sans");  // has Cyrillic; the .deb depends on it
// Sizes are in points, and a point is one device unit here because calibrationActPdf sets the
// writer's resolution to points per inch; the small size serves the footer, chart ticks, legend,
// fall-sign note and signature hints.
constexpr double kTitleSize = 15.0;
constexpr double kTextSize = 10.0;
constexpr double kSmallSize = 8.0;
const QColor kInk(0x00, 0x00, 0x00);
const QColor kGrid(0xd0, 0xd0, 0xd0);
const QColor kFallMark(0xd0, 0x00, 0x00);
const QString kFallSign = QStringLiteral("↓");

// Every font comes from this one family, and the QFontMetricsF built in gridRowHeight,
// tableColumns and legendLines measure with the same fonts the painter draws with. A mismatch
// would make measured widths and heights disagree with the painted text.
QFont actFont(double size, bool bold = false) {
  QFont font(kFontFamily);
  font.setPointSizeF(size);
  font.setBold(bold);
  return font;
}

// A value of whitespace alone also shows as a dash; any other value is returned untrimmed.
QString orDash(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("—") : text; }
// Only negative values mean unknown (ActSensor uses -1), so an address or firmware of 0 is still
// printed.
QString numberOrDash(int value) { return value < 0 ? QStringLiteral("—") : QString::number(value); }

// Columns are counted from 0 but captioned from 1, so column 0 is captioned with 1.
QString sensorCaption(std::size_t column) { return tx("CalibrationAct", "Датчик %1").text().arg(column + 1); }

// The act is made for people: it is written in the interface's language.
constexpr UiText kActTitle = tx("CalibrationAct", "Акт тарировки топливного бака");

// Draws the act page by page; `y` is the top of the next free line on the current page.
class ActPainter {
 public:
  // The QPainter begins on the writer as it is constructed; ok() reports whether that worked, and
  // calibrationActPdf checks it before calling draw.
  ActPainter(QPdfWriter& writer, const CalibrationAct& act) : writer_(writer), act_(act), painter_(&writer) {}

  bool ok() const { return painter_.isActive(); }

  // Each section starts at the y_ the previous one left, so this order is the layout. The closing
  // footer stamps the last page, because newPage stamps only the pages it leaves, and end()
  // finishes the PDF.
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

  // The footer is drawn before the switch so that it carries the number of the page being left; y_
  // then restarts at the top margin.
  void newPage() {
    footer();
    writer_.newPage();
    ++page_;
    y_ = act_layout::kMargin;
  }

  void footer() {
    painter_.setFont(actFont(kSmallSize));
    painter_.setPen(kInk);
    // The footer box starts 6 points below the bottom margin line, inside the bottom margin.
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
    // The extra half line separates the date from the fields below it.
    y_ += act_layout::kLine * 1.5;

    const std::array<std::pair<QString, QString>, 6> fields{{
        {tx("CalibrationAct", "Организация:"), act_.organisation},
        {tx("CalibrationAct", "Техник:"), act_.technician},
        {tx("CalibrationAct", "Транспортное средство:"), act_.vehicle},
        {tx("CalibrationAct", "Госномер:"), act_.plate},
        {tx("CalibrationAct", "Объём бака, л:"), act_.tankVolume},
        {tx("CalibrationAct", "Примечание:"), act_.note},
    }};
    // The metrics use the plain font, the one the values are drawn in, so the elided width matches
    // what is painted.
    const QFontMetricsF metrics(actFont(kTextSize), &writer_);
    const double valueWidth = act_layout::contentWidth() - act_layout::kCaptionWidth;
    for (const auto& [caption, value] : fields) {
      painter_.setFont(actFont(kTextSize, true));
      text({act_layout::kMargin, y_, act_layout::kCaptionWidth, act_layout::kLine}, caption);
      painter_.setFont(actFont(kTextSize));
      // A long value is cut with an ellipsis instead of wrapping, so each field takes exactly one
      // line.
      text({act_layout::kMargin + act_layout::kCaptionWidth, y_, valueWidth, act_layout::kLine},
           metrics.elidedText(orDash(value), Qt::ElideRight, valueWidth));
      y_ += act_layout::kLine;
    }
    y_ += act_layout::kGap;
  }

  // One line per sensor: the columns are the sensor's facts. A cell too narrow for its text
  // wraps, a port name anywhere (it has no spaces), so nothing is cut.
  void sensors() {
    const std::array<QString, 7> captions{
        tx("CalibrationAct", "Датчик"),    tx("CalibrationAct", "Семейство"), tx("CalibrationAct", "Сетевой адрес"),
        tx("CalibrationAct", "Версия ПО"), tx("CalibrationAct", "Порт"),      tx("CalibrationAct", "Полный"),
        tx("CalibrationAct", "Пустой")};
    // The header row is bold and the data rows plain. The lambda is reused after each page break
    // so every page's part of the grid has its captions.
    const auto header = [&] {
      painter_.setFont(actFont(kTextSize, true));
      gridRow(captions);
      painter_.setFont(actFont(kTextSize));
    };
    header();
    for (std::size_t i = 0; i < act_.sensors.size(); ++i) {
      const ActSensor& s = act_.sensors[i];
      const std::array<QString, 7> cells{sensorCaption(i),         actFamilyName(s.family), numberOrDash(s.address),
                                         numberOrDash(s.firmware), orDash(s.port),          orDash(s.full),
                                         orDash(s.empty)};
      // The row is measured in the plain font before drawing; if it would cross the content
      // bottom, a new page is started and the header repeated there.
      if (!fits(gridRowHeight(cells))) {
        newPage();
        header();
      }
      gridRow(cells);
    }
    y_ += act_layout::kGap;
  }

  static constexpr std::size_t kPortColumn = 4;
  static int gridFlags(std::size_t column) {
    // A port name has no spaces, so word wrap could never break it; wrapping anywhere lets it
    // break between any characters.
    const int wrap = column == kPortColumn ? Qt::TextWrapAnywhere : Qt::TextWordWrap;
    return int(Qt::AlignLeft | Qt::AlignVCenter) | wrap;
  }

  // Each cell is measured in the painter's current font inside its column width less the padding
  // on both sides, with a practically unbounded height. The tallest cell plus 3 points sets the
  // row, but never less than one line: a cell needing 24 points gives a row 27 points tall.
  double gridRowHeight(const std::array<QString, 7>& cells) const {
    const auto widths = act_layout::sensorColumnWidths();
    const QFontMetricsF metrics(painter_.font(), &writer_);
    double height = act_layout::kLine;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const double room = widths[i] - 2 * act_layout::kCellPadding;
      const QRectF needed = metrics.boundingRect(QRectF(0, 0, room, 1e6), gridFlags(i), cells[i]);
      height = std::max(height, needed.height() + 3.0);
    }
    return height;
  }

  void gridRow(const std::array<QString, 7>& cells) {
    const auto widths = act_layout::sensorColumnWidths();
    // The height is measured again here in the current font, so the caller must not change the
    // font between its fits() check and this call.
    const double height = gridRowHeight(cells);
    double x = act_layout::kMargin;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const QRectF box(x, y_, widths[i], height);
      painter_.setPen(kGrid);
      // The border is drawn in the light grid colour, then the text in ink.
      painter_.drawRect(box);
      painter_.setPen(kInk);
      text(box.adjusted(act_layout::kCellPadding, 0, -act_layout::kCellPadding, 0), cells[i], gridFlags(i));
      x += widths[i];
    }
    y_ += height;
  }

  // The legend's entries, line by line: a stroke in the sensor's look and its name, wrapped at the
  // page's right edge.
  std::vector<std::vector<std::size_t>> legendLines(double left) const {
    const QFontMetricsF metrics(actFont(kSmallSize), &writer_);
    const double right = act_layout::kMargin + act_layout::contentWidth();
    // Lines start with one empty entry list, so even an act without sensors returns one legend
    // line.
    std::vector<std::vector<std::size_t>> lines(1);
    double x = left;
    for (std::size_t column = 0; column < act_.sensors.size(); ++column) {
      const double width = legendEntryWidth(metrics, column);
      // Entries are packed greedily. An entry starts a new line when it would pass the right
      // content edge, unless it is the first on its line, which stays even when too wide, so no
      // line is ever empty.
      if (!lines.back().empty() && x + width > right) {
        lines.emplace_back();
        x = left;
      }
      lines.back().push_back(column);
      // The advance here must match the drawing loop in chart(), which moves x by the same entry
      // width plus gap.
      x += width + act_layout::kLegendGap;
    }
    return lines;
  }

  static double legendEntryWidth(const QFontMetricsF& metrics, std::size_t column) {
    // The width is the stroke, a 4-point space, then the caption's advance; chart() places the
    // caption with the same sum.
    return act_layout::kLegendStroke + 4.0 + metrics.horizontalAdvance(sensorCaption(column));
  }

  void chart() {
    // The plot's left edge does not depend on y, so it is taken at y 0 before the chart's final
    // position is known. The legend's line count is needed first because it sets the chart's
    // height.
    const double left = act_layout::chartPlot(0.0).left();
    const auto legend = legendLines(left);
    // The chart, legend included, is never split: if it does not fit, all of it moves to a new
    // page.
    if (!fits(act_layout::chartHeight(int(legend.size())))) newPage();
    const QRectF plot = act_layout::chartPlot(y_);
    const ActChartFrame frame = actChartFrame(act_, plot);
    painter_.setFont(actFont(kTextSize, true));
    painter_.setPen(kInk);
    text({act_layout::kMargin, y_, act_layout::contentWidth(), act_layout::kLine},
         tx("CalibrationAct", "График тарировки"));

    painter_.setFont(actFont(kSmallSize));
    const QFontMetricsF metrics(painter_.font(), &writer_);
    // Each reading tick gives a vertical grid line; pairing it with the lowest litres value is
    // only a way to get its x.
    for (const double tick : frame.reading.ticks()) {
      const double x = frame.point(tick, frame.litres.low).x();
      painter_.setPen(QPen(kGrid, 0.5));
      painter_.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      painter_.setPen(kInk);
      // Low enough to clear the litres axis's lowest label at the corner.
      text({x - 30.0, plot.bottom() + 5.0, 60.0, act_layout::kLine}, QString::number(std::llround(tick)),
           Qt::AlignHCenter | Qt::AlignTop);
    }
    for (const double tick : frame.litres.ticks()) {
      // Likewise each litres tick gives a horizontal grid line, and only its y is used.
      const double y = frame.point(frame.reading.low, tick).y();
      painter_.setPen(QPen(kGrid, 0.5));
      painter_.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
      painter_.setPen(kInk);
      // Litres labels are right-aligned in a 48-point box that ends 4 points left of the plot.
      text({plot.left() - 52.0, y - act_layout::kLine / 2, 48.0, act_layout::kLine},
           QString::number(std::llround(tick)), Qt::AlignRight | Qt::AlignVCenter);
    }
    painter_.setPen(QPen(kInk, 0.8));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(plot);
    text({plot.left(), plot.bottom() + act_layout::kLine, plot.width(), act_layout::kLine},
         tx("CalibrationAct", "Показание датчика"), Qt::AlignHCenter | Qt::AlignVCenter);
    // The litres caption is drawn turned a quarter turn counter-clockwise about a point near the
    // left margin at the plot's vertical centre. In the turned frame its box is centred on that
    // point along the plot's height, and restore() undoes the transform before the lines are
    // drawn.
    painter_.save();
    painter_.translate(act_layout::kMargin + 2.0, plot.center().y());
    painter_.rotate(-90.0);
    text({-plot.height() / 2, -2.0, plot.height(), metrics.height() + 2.0}, tx("CalibrationAct", "Литры"),
         Qt::AlignHCenter | Qt::AlignTop);
    painter_.restore();

    // The sensor lines are clipped to the plot widened by 2 points, so any point the frame places
    // outside the plot is cut at its edge while round caps and dots at the border stay whole.
    painter_.setClipRect(plot.adjusted(-2, -2, 2, 2));
    for (std::size_t column = 0; column < act_.sensors.size(); ++column) sensorLine(frame, column);
    painter_.setClipping(false);

    // The legend starts two lines below the plot, under the axis caption drawn one line below it.
    double legendY = plot.bottom() + 2 * act_layout::kLine;
    for (const auto& line : legend) {
      double x = left;
      for (const std::size_t column : line) {
        const act_layout::LineStyle style = act_layout::lineStyle(column);
        const double middle = legendY + act_layout::kLine / 2;
        painter_.setPen(QPen(style.colour, act_layout::kLineWidth, style.dash, Qt::FlatCap));
        painter_.drawLine(QPointF(x, middle), QPointF(x + act_layout::kLegendStroke, middle));
        painter_.setPen(kInk);
        const double width = legendEntryWidth(metrics, column);
        text({x + act_layout::kLegendStroke + 4.0, legendY, width - act_layout::kLegendStroke - 4.0, act_layout::kLine},
             sensorCaption(column));
        x += width + act_layout::kLegendGap;
      }
      legendY += act_layout::kLine;
    }
    y_ = legendY + act_layout::kGap;
  }

  // One path is built per sensor over the rows in order. A row without a reading for this column
  // ends the current segment, and the next reading starts a new subpath with moveTo, so a gap
  // shows as a break instead of a bridging line.
  void sensorLine(const ActChartFrame& frame, std::size_t column) {
    QPainterPath path;
    bool open = false;  // a missing reading breaks the line
    int points = 0;
    for (const ActRow& row : act_.rows) {
      // A readings vector shorter than the sensor list counts as a missing reading for the columns
      // it lacks.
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
    const act_layout::LineStyle style = act_layout::lineStyle(column);
    painter_.setPen(QPen(style.colour, act_layout::kLineWidth, style.dash, Qt::RoundCap, Qt::RoundJoin));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawPath(path);
    // A path holding only a moveTo paints nothing, so a sensor with exactly one reading gets a
    // filled 2-point dot at that position instead.
    if (points == 1) {  // a single row is a dot, not nothing
      painter_.setPen(QPen(style.colour, act_layout::kLineWidth));
      painter_.setBrush(style.colour);
      painter_.drawEllipse(path.currentPosition(), 2.0, 2.0);
      painter_.setBrush(Qt::NoBrush);
    }
  }

  // The text of a reading cell, the mark included.
  QString readingText(std::size_t index, std::size_t column) const {
    // A missing reading shows as a dash. A reading not above the previous row's gets a space and
    // the fall sign, so 1200 after 1250 gives "1200 ↓".
    const auto& readings = act_.rows[index].readings;
    const auto& reading = column < readings.size() ? readings[column] : std::nullopt;
    if (!reading) return QStringLiteral("—");
    if (actReadingFalls(act_, index, column)) return QString::number(*reading) + QStringLiteral(" ") + kFallSign;
    return QString::number(*reading);
  }

  // Column widths measured from the widest text each column holds, so no number is cut.
  struct TableColumns {
    // These defaults are minimum widths; tableColumns only ever widens them.
    double number = act_layout::kRowNumberWidth;
    double litres = act_layout::kLitresWidth;
    act_layout::TableSplit split;
  };

  // The number column fits its bold caption and the largest row number, which is the row count (25
  // rows measure "25"). The litres column fits its caption and every litres value. A single
  // reading width fits every reading cell, marks included, and every sensor caption. Each measure
  // adds padding on both sides plus 2 points of slack.
  TableColumns tableColumns() const {
    const QFontMetricsF bold(actFont(kTextSize, true), &writer_);
    const QFontMetricsF plain(actFont(kTextSize), &writer_);
    const double padding = 2 * act_layout::kCellPadding + 2.0;
    TableColumns columns;
    columns.number = std::max(columns.number, bold.horizontalAdvance(tx("CalibrationAct", "№")) + padding);
    columns.number = std::max(columns.number, plain.horizontalAdvance(QString::number(act_.rows.size())) + padding);
    columns.litres = std::max(columns.litres, bold.horizontalAdvance(tx("CalibrationAct", "Литры")) + padding);
    double reading = 0.0;
    for (std::size_t index = 0; index < act_.rows.size(); ++index) {
      columns.litres = std::max(columns.litres, plain.horizontalAdvance(QString::number(act_.rows[index].litres)) + padding);
      for (std::size_t column = 0; column < act_.sensors.size(); ++column)
        reading = std::max(reading, plain.horizontalAdvance(readingText(index, column)) + padding);
    }
    for (std::size_t column = 0; column < act_.sensors.size(); ++column)
      reading = std::max(reading, bold.horizontalAdvance(sensorCaption(column)) + padding);
    // What the number and litres columns leave of the content width goes to tableSplit together
    // with the reading width, which decides how many sensors fit in one table.
    columns.split = act_layout::tableSplit(act_.sensors.size(),
                                           act_layout::contentWidth() - columns.number - columns.litres, reading);
    return columns;
  }

  // Every cell is right-aligned, as numbers are, and x advances so that consecutive calls lay a
  // row out left to right.
  void tableCell(double& x, double width, const QString& value, const QColor& colour) {
    const QRectF box(x, y_, width, act_layout::kRow);
    painter_.setPen(kGrid);
    painter_.drawRect(box);
    painter_.setPen(colour);
    text(box.adjusted(act_layout::kCellPadding, 0, -act_layout::kCellPadding, 0), value, Qt::AlignRight | Qt::AlignVCenter);
    x += width;
  }

  // The number and litres columns are repeated in every table and on every page, so each part can
  // be read alone.
  void tableHeader(const TableColumns& columns, std::size_t first, std::size_t last) {
    painter_.setFont(actFont(kTextSize, true));
    double x = act_layout::kMargin;
    tableCell(x, columns.number, tx("CalibrationAct", "№"), kInk);
    tableCell(x, columns.litres, tx("CalibrationAct", "Литры"), kInk);
    for (std::size_t column = first; column < last; ++column)
      tableCell(x, columns.split.readingWidth, sensorCaption(column), kInk);
    y_ += act_layout::kRow;
    painter_.setFont(actFont(kTextSize));
  }

  bool fits(double height) const { return y_ + height <= act_layout::contentBottom(); }

  // Sensors that do not fit side by side go on in further tables of the same rows below.
  void table() {
    const TableColumns columns = tableColumns();
    // With no sensors the loop still runs once, with last 0, so the number and litres columns are
    // printed as one table.
    const std::size_t sensors = std::max<std::size_t>(act_.sensors.size(), 1);
    for (std::size_t first = 0; first < sensors; first += columns.split.perTable) {
      const std::size_t last = std::min(act_.sensors.size(), first + columns.split.perTable);
      if (first > 0) y_ += act_layout::kGap;
      // A header must fit together with at least one row, so a header never stands alone at the
      // foot of a page.
      if (!fits(2 * act_layout::kRow)) newPage();
      tableHeader(columns, first, last);
      for (std::size_t index = 0; index < act_.rows.size(); ++index) {
        // A page break inside a table repeats the header for the same range of sensors.
        if (!fits(act_layout::kRow)) {
          newPage();
          tableHeader(columns, first, last);
        }
        double x = act_layout::kMargin;
        tableCell(x, columns.number, QString::number(index + 1), kInk);
        tableCell(x, columns.litres, QString::number(act_.rows[index].litres), kInk);
        for (std::size_t column = first; column < last; ++column)
          tableCell(x, columns.split.readingWidth, readingText(index, column),
                    actReadingFalls(act_, index, column) ? kFallMark : kInk);
        y_ += act_layout::kRow;
      }
    }
    // The note explaining the fall sign follows the last table and moves to a new page only if its
    // own line does not fit.
    if (!fits(act_layout::kLine)) newPage();
    painter_.setFont(actFont(kSmallSize));
    painter_.setPen(kInk);
    text({act_layout::kMargin, y_, act_layout::contentWidth(), act_layout::kLine},
         kFallSign + tx("CalibrationAct", " — показание не выше, чем в предыдущей строке").text());
    y_ += act_layout::kLine + act_layout::kGap;
  }

  void signatures() {
    // The signature block is kept whole on one page.
    if (!fits(act_layout::kSignaturesHeight)) newPage();
    painter_.setFont(actFont(kTextSize));
    const double half = act_layout::contentWidth() / 2;
    const std::array<std::pair<QString, QString>, 2> signers{{
        {tx("CalibrationAct", "Техник"), act_.technician},
        {tx("CalibrationAct", "Заказчик"), QString()},
    }};
    double x = act_layout::kMargin;
    // The signature line sits two lines above the block's bottom. Its caption stands just above it
    // at the left, and the hint is centred just below it.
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
      // The two signers share the content width in halves.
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

// SensorFamily::None, and any value outside the listed cases, falls through to the dash.
QString actFamilyName(SensorFamily family) {
  // The customer reads words, not the program's family names.
  switch (family) {
    case SensorFamily::Addressed: return tx("CalibrationAct", "адресный");
    case SensorFamily::Digital: return tx("CalibrationAct", "цифровой");
    case SensorFamily::Analog: return tx("CalibrationAct", "аналоговый");
    case SensorFamily::None: break;
  }
  return QStringLiteral("—");
}

bool actReadingFalls(const CalibrationAct& act, std::size_t index, std::size_t column) {
  // The first row has nothing to compare with, and an index past the last row has no reading; both
  // give false.
  if (index == 0 || index >= act.rows.size()) return false;
  const auto& rows = act.rows;
  const auto at = [&](std::size_t i) {
    return column < rows[i].readings.size() ? rows[i].readings[column] : std::nullopt;
  };
  const auto now = at(index);
  const auto before = at(index - 1);
  // Equal readings count as a fall: 1250 then 1250 is marked, as is 1250 then 1200. A missing
  // reading on either side is never marked.
  return now && before && *now <= *before;
}

QByteArray calibrationActPdf(const CalibrationAct& act) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    // A4 portrait with no page margins: the layout's own margin constant places everything on the
    // page.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    // One device unit per point: the layout is written in points.
    writer.setResolution(act_layout::kPointsPerInch);
    writer.setTitle(kActTitle);
    writer.setCreator(QStringLiteral("Orvanta Monitor"));
    ActPainter painter(writer, act);
    // When the painter could not begin, an empty array is returned, which writeCalibrationAct
    // reports as NotMade.
    if (!painter.ok()) return {};
    painter.draw();
  }
  return buffer.data();
}

// An empty PDF gives NotMade and no file is touched. Otherwise the file-write results map one to
// one, and any other result is NotWritten.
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
