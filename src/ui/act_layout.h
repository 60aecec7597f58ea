#pragma once
// Where the parts of the calibration act stand on an A4 page, in points (1/72 inch), y down. The
// heading, the sensors, the chart and the table follow one another, each part starting a new page
// when it does not fit on the current one; the table runs on over as many pages as it needs.
//
// Thread rule: constants and pure functions.

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace orv::act_layout {

inline constexpr int kPointsPerInch = 72;
inline constexpr double kPageWidth = 595.0;
inline constexpr double kPageHeight = 842.0;
inline constexpr double kMargin = 42.0;
inline constexpr double kTitleHeight = 26.0;
inline constexpr double kLine = 15.0;  // a line of the heading and of the sensors' grid
inline constexpr double kRow = 14.0;   // a row of the table
inline constexpr double kGap = 10.0;
inline constexpr double kCellPadding = 4.0;
inline constexpr double kCaptionWidth = 150.0;
inline constexpr double kRowNumberWidth = 40.0;  // the narrowest the table's first two columns get
inline constexpr double kLitresWidth = 60.0;
inline constexpr double kMaxReadingWidth = 100.0;
inline constexpr double kChartIndent = 60.0;  // room for the litres ticks and caption
inline constexpr double kChartPlotHeight = 240.0;
inline constexpr double kLineWidth = 1.6;
inline constexpr double kLegendStroke = 28.0;  // long enough to show a whole dash pattern
inline constexpr double kLegendGap = 14.0;
inline constexpr double kSignaturesHeight = 60.0;

constexpr double contentWidth() { return kPageWidth - 2 * kMargin; }
constexpr double contentBottom() { return kPageHeight - kMargin; }

// Sensor, family, address, firmware, port, full, empty; the port is the widest, and wraps.
constexpr std::array<double, 7> sensorColumnWidths() { return {58.0, 72.0, 60.0, 60.0, 131.0, 65.0, 65.0}; }

// The area inside the chart's axes when the chart's heading line starts at `top`.
// Half of the widest reading tick label stands out right of the plot.
inline QRectF chartPlot(double top) {
  return {kMargin + kChartIndent, top + kLine + 6.0, contentWidth() - kChartIndent - 16.0, kChartPlotHeight};
}

// From the chart's heading line to below the tick labels, the reading caption and a legend of
// `legendLines` lines.
inline double chartHeight(int legendLines) {
  return chartPlot(0.0).bottom() + (2 + legendLines) * kLine;
}

// How the sensors' readings share the table's width: `perTable` sensors side by side, the rest
// in further tables below, each reading column `readingWidth` wide.
struct TableSplit {
  std::size_t perTable = 1;
  double readingWidth = kMaxReadingWidth;
};

// Readings of `sensors` sensors whose widest text takes `needed` points (padding included) in
// the room the number and litres columns leave: as few tables as hold them, the sensors shared
// evenly between the tables, so no number is drawn into a column too narrow for it.
inline TableSplit tableSplit(std::size_t sensors, double room, double needed) {
  sensors = std::max<std::size_t>(sensors, 1);
  const auto fit = std::max<std::size_t>(1, static_cast<std::size_t>(room / std::max(needed, 1.0)));
  const std::size_t tables = (sensors + fit - 1) / fit;
  const std::size_t perTable = (sensors + tables - 1) / tables;
  return {perTable, std::min(kMaxReadingWidth, room / static_cast<double>(perTable))};
}

// Each sensor's line: a colour and a dash. Eight colours and five dashes give forty sensors each
// a look of its own (the pair repeats only after both cycles end together); past those, hues
// spread round the colour wheel.
struct LineStyle {
  QColor colour;
  Qt::PenStyle dash = Qt::SolidLine;
};

inline LineStyle lineStyle(std::size_t column) {
  static const std::array<QColor, 8> colours{
      QColor(0x00, 0x62, 0xae), QColor(0xff, 0x6f, 0x18), QColor(0x00, 0x80, 0x00), QColor(0x8e, 0x24, 0xaa),
      QColor(0x00, 0x9c, 0xa6), QColor(0xb8, 0x86, 0x0b), QColor(0xe0, 0x11, 0x9d), QColor(0x5d, 0x40, 0x37)};
  static const std::array<Qt::PenStyle, 5> dashes{Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                                  Qt::DashDotDotLine};
  const Qt::PenStyle dash = dashes[column % dashes.size()];
  if (column < colours.size() * dashes.size()) return {colours[column % colours.size()], dash};
  // The golden angle keeps neighbouring hues far apart however many there are.
  const int hue = static_cast<int>(std::fmod(static_cast<double>(column) * 137.508, 360.0));
  return {QColor::fromHsv(hue, 255, 130 + static_cast<int>(column % 3) * 40), dash};
}

}  // namespace orv::act_layout
