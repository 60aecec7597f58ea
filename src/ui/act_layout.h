#pragma once
// Where the parts of the calibration act stand on an A4 page, in points (1/72 inch), y down. The
// first page holds the heading, the sensors and the chart; the table follows and runs on over as
// many pages as it needs.
//
// Thread rule: constants and pure functions.

#include <QColor>
#include <QRectF>

#include <algorithm>
#include <array>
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
inline constexpr double kFieldLines = 6.0;
inline constexpr double kRowNumberWidth = 40.0;
inline constexpr double kLitresWidth = 90.0;
inline constexpr double kMaxReadingWidth = 100.0;
inline constexpr double kChartIndent = 60.0;  // room for the litres ticks and caption
inline constexpr double kChartPlotHeight = 240.0;
inline constexpr double kLineWidth = 1.6;
inline constexpr double kSignaturesHeight = 60.0;

constexpr double contentWidth() { return kPageWidth - 2 * kMargin; }

// Sensor, family, address, firmware, port, full, empty.
constexpr std::array<double, 7> sensorColumnWidths() { return {50.0, 75.0, 86.0, 70.0, 100.0, 65.0, 65.0}; }

// A reading column shares what the number and litres columns leave.
inline double readingWidth(std::size_t sensors) {
  const double left = contentWidth() - kRowNumberWidth - kLitresWidth;
  return std::min(kMaxReadingWidth, left / static_cast<double>(std::max<std::size_t>(sensors, 1)));
}

// The chart's heading line: below the title, the date, the six fields and the sensors' grid.
inline double chartTop(std::size_t sensors) {
  return kMargin + kTitleHeight + 1.5 * kLine + kFieldLines * kLine + kGap +
         static_cast<double>(sensors + 1) * kLine + kGap;
}

// The area inside the chart's axes on the first page.
inline QRectF chartPlot(std::size_t sensors) {
  return {kMargin + kChartIndent, chartTop(sensors) + kLine + 6.0, contentWidth() - kChartIndent - 10.0,
          kChartPlotHeight};
}

// Below the tick labels, the reading caption and the legend.
inline double chartBottom(std::size_t sensors) { return chartPlot(sensors).bottom() + 3 * kLine; }

// Each sensor's line; a fifth sensor takes the first colour again.
inline QColor lineColour(std::size_t column) {
  static const std::array<QColor, 4> colours{QColor(0x00, 0x62, 0xae), QColor(0xff, 0x6f, 0x18),
                                             QColor(0x00, 0x80, 0x00), QColor(0x8e, 0x24, 0xaa)};
  return colours[column % colours.size()];
}

}  // namespace orv::act_layout
