#pragma once
// The tank calibration table's rules as plain functions: the row text and reading it back, the
// reading of an ANALOG sensor in output units, the chart scale and the saved file. The rows
// themselves live in the tank tab's list; the controller there calls these, and draws the chart.
//
// Thread rule: pure functions, except saveTankTable, which writes one file. All are meant for the
// UI thread, but none shares state.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

#include "link/sensor_family.h"

namespace orv {

// Spaces before the reading column of a row with a one-digit litres value. In the list's font a
// space is half a digit wide, so each further litres digit takes two spaces away.
inline constexpr int kRowSpacingBase = 17;
inline constexpr int kRowSpacingBaseAnalog = 13;  // ANALOG with analog output: wider readings

// A tank is poured in a few hundred portions, a few thousand at most; more rows than this are no
// tank table. Files and the recovery file holding more are refused, and the table takes no more.
inline constexpr int kMaxTankRows = 10000;

struct TankRow {
  std::int64_t litres = 0;
  std::int64_t reading = 0;
  friend bool operator==(const TankRow&, const TankRow&) = default;
};

// `outputType` is the text of the form's outputType field; only "Частотный" counts as frequency
// output.
bool isFrequencyOutput(const QString& outputType);
int rowSpacingBase(SensorFamily family, const QString& outputType);

// base minus 2 per litres digit beyond the first, never below 0.
int rowSpacing(int base, std::int64_t litres);

// litres + spacing + reading. Both numbers are expected to be 0 or more.
QString tankRowText(const TankRow& row, int base);

// Reads a row back: the digits before the run of spaces are the litres, the digits after it the
// reading. On every row that leaves six characters for spaces and reading this gives exactly what
// taking the last six characters as the reading gives; unlike that, it stays exact for longer
// litres as long as one space is left. nullopt when the text is not digits, spaces, digits.
std::optional<TankRow> parseTankRow(const QString& text);

// Builds the row only if its text reads back to the same numbers. A row whose columns would run
// together (litres of 10 digits at base 17, 8 at base 13) or that holds a negative number is
// refused, so the next row can always continue from the last one and the table is never wrong.
std::optional<QString> readableTankRow(const TankRow& row, int base);

// The stored limits of an ANALOG sensor as the settings fill left them in the form.
struct AnalogLimits {
  QString minA, maxA;  // analog output, decimal text such as "4.0"
  QString minI, maxI;  // frequency output, whole numbers
};

// The reading in output units for a level in percent: the limits taken to whole numbers (analog
// ones times 1000), then round((max - min) * level / 100) + min, halves to even. nullopt when a
// limit needed for the output type is not a number.
std::optional<std::int64_t> analogReading(int levelPercent, const QString& outputType,
                                          const AnalogLimits& limits);

// Chart scale D: a reading of D * 1000 lands about 178.6 pixels right of the canvas edge.
// DIGITAL and ADDRESSED: the whole-number value of maximum divided by 1000 (nullopt when maximum
// is not a whole number: the press then adds nothing). ANALOG: 20, or 2 with frequency output.
// NONE: 0, since no sensor says what a reading means; like a maximum of 0 it adds rows without
// segments.
std::optional<double> chartScale(SensorFamily family, const QString& outputType,
                                 const QString& maxReading);

// The file's text: rows joined by the platform's line break, none after the last row.
QByteArray tankFileText(const QStringList& rows);

// Writes the table through a temporary file renamed over `path`, so a failed save leaves any
// existing file as it was. On failure prints "file not found" and returns false.
bool saveTankTable(const QStringList& rows, const QString& path);

}  // namespace orv
