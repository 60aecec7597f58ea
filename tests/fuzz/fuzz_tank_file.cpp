// The tank table file opened from the "Таблица" menu: the saved text format or CSV.
// Input: the first byte picks the row spacing base (even: 17, odd: 13, as an ANALOG sensor with
// analog output gives); the rest is the file.

#include <QByteArray>
#include <QString>

#include <set>

#include "calibration/tank_columns.h"
#include "calibration/tank_files.h"
#include "calibration/tank_table.h"
#include "fuzz_support.h"

using namespace orv;
using orv::fuzz::require;

namespace {

// What the window quotes of a refused line: the start of it, never all of a long one.
constexpr qsizetype kLongestQuote = 81;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > std::size_t(kMaxTankFileBytes) + 1) return 0;
  const int base = data[0] % 2 == 0 ? kRowSpacingBase : kRowSpacingBaseAnalog;
  const fuzz::ExactBytes file(data + 1, size - 1);
  const QByteArray bytes(reinterpret_cast<const char*>(file.span().data()), qsizetype(file.size()));

  const OpenedTable table = parseTankFile(bytes, base);
  switch (table.refusal) {
    case OpenedTable::Refusal::BadLine:
      require(table.badLine >= 1, "a refused line has a number");
      require(table.rows.empty() && table.texts.isEmpty(), "a refused file gives no rows");
      require(quotedLine(table.badText).size() <= kLongestQuote, "a quote is short");
      return 0;
    case OpenedTable::Refusal::TooManyRows:
      require(table.rows.empty() && table.texts.isEmpty(), "a refused file gives no rows");
      return 0;
    case OpenedTable::Refusal::None:
      break;
  }
  require(table.rows.size() <= std::size_t(kMaxTankRows), "no more rows than a table takes");
  require(table.rows.size() == std::size_t(table.texts.size()), "one list text per row");
  bool everyRowReadable = true;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const TankRow& row = table.rows[i];
    require(row.litres >= 0 && row.reading >= 0, "numbers of a row are not negative");
    require(parseTankRow(table.texts[qsizetype(i)]) == row, "a list text reads back as its row");
    everyRowReadable = everyRowReadable && readableTankRow(row, base).has_value();
  }
  // The further sensors' columns: none for one sensor, else one cell per sensor in every row.
  const TankColumns& columns = table.columns;
  if (columns.single()) {
    require(columns == TankColumns{}, "a one-sensor file keeps no columns");
  } else {
    require(columns.cells.size() == table.rows.size(), "one cell list per row");
    for (const auto& cells : columns.cells) require(cells.size() == columns.addresses.size(), "one cell per sensor");
    for (const auto& cells : columns.cells)
      for (const TankCell& cell : cells) require(!cell || *cell >= 0, "a cell is no negative reading");
    std::set<std::uint8_t> addresses{columns.firstAddress};
    for (std::uint8_t address : columns.addresses) {
      require(address >= 1 && address <= 254, "a column names a line address");
      require(addresses.insert(address).second, "no sensor has two columns");
    }
  }
  // What is exported opens back as the same table, every column of it, as long as every row can
  // be written at this base.
  if (everyRowReadable) {
    const QByteArray csv = columns.single() ? tankCsvText(table.rows) : tankCsvText(table.rows, columns);
    const OpenedTable again = parseTankFile(csv, base);
    require(again.ok() && again.rows == table.rows, "the CSV export opens as the same rows");
    require(again.columns == columns, "the CSV export opens with the same columns");
  }
  return 0;
}
