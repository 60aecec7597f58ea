// The tank table's recovery file, read at start-up from whatever a crash, a full disk or a hand
// left behind.
// Input: the file's bytes.

#include <QByteArray>

#include <cmath>

#include "calibration/tank_columns.h"
#include "calibration/tank_recovery.h"
#include "calibration/tank_table.h"
#include "fuzz_support.h"

using namespace orv;
using orv::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::ExactBytes file(data, size);
  const QByteArray bytes(reinterpret_cast<const char*>(file.span().data()), qsizetype(file.size()));
  const RecoveredTable table = parseRecoveryFile(bytes);

  require(table.rows.size() <= kMaxTankRows, "no more rows than a table takes");
  require(std::isfinite(table.chartScale) && table.chartScale >= 0, "the chart scale is a scale");
  const qsizetype lines = bytes.count('\n') + 1;
  require(table.droppedLines >= 0 && table.droppedLines <= std::max<qsizetype>(lines, kMaxTankRows),
          "dropped lines are counted, not invented");
  for (const QString& row : table.rows) require(parseTankRow(row).has_value(), "every offered row is a row");
  // A table of several sensors: one cell list per row kept, one cell per further sensor.
  const TankColumns& columns = table.columns;
  if (columns.single()) {
    require(columns.cells.empty(), "a one-sensor table keeps no cells");
  } else {
    require(columns.cells.size() == std::size_t(table.rows.size()), "one cell list per row");
    for (const auto& cells : columns.cells) require(cells.size() == columns.addresses.size(), "one cell per sensor");
  }

  // What is offered and taken is written again whole, every column of it, and reads back the same.
  const RecoveredTable again = parseRecoveryFile(recoveryFileText(table.rows, table.chartScale, columns));
  require(again.rows == table.rows, "rows written again read back");
  require(again.chartScale == table.chartScale, "the scale written again reads back");
  require(again.columns == columns, "the columns written again read back");
  require(again.droppedLines == 0, "a file written whole has no damage");
  return 0;
}
