#pragma once
// The tank table's files: opening the saved text format or a CSV file, writing the CSV that the
// telematics platforms import. Rules only, no widgets.
//
// Thread rule: pure functions, except writeTankFile, which writes one file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "calibration/tank_columns.h"
#include "calibration/tank_table.h"

namespace orv {

// The largest table file read: ten thousand rows of long numbers take under half of it. A larger
// file is refused before it is read, so a wrong choice in the dialog cannot freeze the window.
inline constexpr qint64 kMaxTankFileBytes = 1 << 20;

// A table read from a file, or why the file is no table.
struct OpenedTable {
  enum class Refusal { None, BadLine, TooManyRows };
  std::vector<TankRow> rows;
  QStringList texts;  // the list's rows: saved text lines as they stand, CSV rows at `base`
  Refusal refusal = Refusal::None;
  int badLine = 0;     // BadLine: 1-based number of the first line that is no row
  QString badText;     // that line as it stands in the file
  // A CSV of several sensors: the columns after the first reading (none for one sensor).
  TankColumns columns;
  bool ok() const { return refusal == Refusal::None; }
};

// Reads either format: a first line of digits and spaces starts the saved text format; anything
// else is CSV with ";", tab or "," between litres and reading and an optional header line. Line breaks
// may be LF, CR LF or CR, a UTF-8 byte order mark and empty lines at the end are ignored. A CSV row
// whose columns would run together at `base` is refused like any other bad line; more than
// kMaxTankRows rows are refused as a whole. A CSV of several sensors has the header
// "litres;reading_<address>;…"; its first reading column becomes the list's rows, the others the
// table's columns, where an empty field is an empty cell.
OpenedTable parseTankFile(const QByteArray& bytes, int base);

// A line of a file as a message quotes it: long lines cut, with an ellipsis, to what a message
// box can show.
QString quotedLine(const QString& line);

// Header "litres;reading", then "litres;reading" per row, each line ended by CR LF (RFC 4180; a
// Russian-locale spreadsheet splits at the semicolon).
QByteArray tankCsvText(const std::vector<TankRow>& rows);

// The rows of list texts; nullopt when one does not read back as a row.
std::optional<std::vector<TankRow>> tankRows(const QStringList& texts);

// Through writeFileAtomically: a failed or interrupted write leaves any existing file as it was.
bool writeTankFile(const QString& path, const QByteArray& bytes);

// Whether a row's reading grows with the litres: above the previous row's reading.
bool readingGrows(const TankRow& previous, const TankRow& row);

// The chart scale fitted to the rows when no sensor gives one: the largest reading lands where a
// full-range reading would (reading / 1000). 0 when every reading is 0.
double fittedChartScale(const std::vector<TankRow>& rows);

}  // namespace orv
