#pragma once
// The readings a tank table records besides the connected sensor's: one column per other sensor
// of the line, named by its address. The list and the text file hold the connected sensor's rows
// only; these columns are kept beside them, row for row, and go into the CSV export and the
// recovery file.
//
// Thread rule: plain values; used on the UI thread.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

#include "calibration/tank_table.h"

namespace orv {

// A cell with no reading: the sensor did not answer in the pass the row was taken from.
using TankCell = std::optional<std::int64_t>;

struct TankColumns {
  std::uint8_t firstAddress = 0;        // the sensor of the list's readings
  std::vector<std::uint8_t> addresses;  // the other sensors, in column order
  std::vector<std::vector<TankCell>> cells;  // per row, one cell per address

  // A one-sensor table: no column besides the list's.
  bool single() const { return addresses.empty(); }
  // The same columns with `rows` rows of empty cells.
  static TankColumns emptyRows(std::uint8_t first, std::vector<std::uint8_t> others, std::size_t rows);
  friend bool operator==(const TankColumns&, const TankColumns&) = default;
};

// "reading_<address>": the name of a sensor's column in a CSV file.
QByteArray readingColumnName(std::uint8_t address);
// The address a "reading_<address>" column name gives; nullopt for any other text.
std::optional<std::uint8_t> readingColumnAddress(const QString& name);

// The CSV of a table of several sensors: "litres;reading_<first>;reading_<a>;…", then one line per
// row, an empty field for an empty cell, each line ended by CR LF. `columns` holds one cell list
// per row.
QByteArray tankCsvText(const std::vector<TankRow>& rows, const TankColumns& columns);

// A recovery line's words for the columns: "sensors <first> <a> <b>…" and one "cells" payload
// per row ("-" for an empty cell); read back by the two functions below.
QByteArray columnsSensorsPayload(const TankColumns& columns);
QByteArray columnsCellsPayload(int row, const std::vector<TankCell>& cells);
// The addresses of a "sensors" payload's words after the first (first sensor, then the others).
std::optional<std::vector<std::uint8_t>> sensorsFromWords(const QList<QByteArray>& words);
// The cells of a "cells" payload's words after the row index; nullopt when one is no number or
// "-", or their count is not `count`.
std::optional<std::vector<TankCell>> cellsFromWords(const QList<QByteArray>& words, std::size_t count);

}  // namespace orv
