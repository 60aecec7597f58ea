// Tables of several sensors: the CSV of a column per sensor written and read back, its bad cells
// refused by line, and the recovery file keeping every column while old one-column files still read.

#include "calibration/tank_columns.h"

#include <gtest/gtest.h>

#include "calibration/tank_files.h"
#include "calibration/tank_recovery.h"

namespace orv {
namespace {

QString row(const QString& litres, int spaces, const QString& reading) {
  return litres + QString(spaces, u' ') + reading;
}

// Three rows of the connected sensor at address 1 and the sensor at 2; the second missed a pass.
TankColumns twoSensors() {
  TankColumns columns;
  columns.firstAddress = 1;
  columns.addresses = {2};
  columns.cells = {{TankCell{500}}, {TankCell{}}, {TankCell{1700}}};
  return columns;
}
const std::vector<TankRow> kRows{{0, 1000}, {50, 2000}, {100, 2900}};

TEST(TankColumnsCsv, WritesAColumnPerSensorNamedByAddress) {
  EXPECT_EQ(tankCsvText(kRows, twoSensors()),
            "litres;reading_1;reading_2\r\n0;1000;500\r\n50;2000;\r\n100;2900;1700\r\n");
  // One sensor keeps the platforms' header.
  EXPECT_EQ(tankCsvText(kRows).left(16), "litres;reading\r\n");
}

TEST(TankColumnsCsv, ReadsBackEveryColumn) {
  struct Case {
    const char* name;
    QByteArray bytes;
    TankColumns columns;  // expected; firstAddress 0 and no addresses: a one-sensor table
  };
  TankColumns three;
  three.firstAddress = 7;
  three.addresses = {3, 12};
  three.cells = {{TankCell{10}, TankCell{}}, {TankCell{}, TankCell{40}}};
  const Case cases[] = {
      {"as exported", tankCsvText(kRows, twoSensors()), twoSensors()},
      {"three sensors, quoted and empty cells", "litres;reading_7;reading_3;reading_12\n0;1000;\"10\";\n50;2000;\"\";40\n",
       three},
      {"one named column is one sensor", "litres;reading_4\n0;1000\n50;2000\n", TankColumns{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedTable table = parseTankFile(c.bytes, kRowSpacingBase);
    ASSERT_TRUE(table.ok()) << table.badLine;
    EXPECT_EQ(table.columns, c.columns);
    // The list shows the first reading column.
    ASSERT_GE(table.texts.size(), 2);
    EXPECT_EQ(table.texts[0], row("0", 17, "1000"));
    EXPECT_EQ(table.texts[1], row("50", 15, "2000"));
  }
}

TEST(TankColumnsCsv, BadCellsAreRefusedByLine) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int badLine;
  };
  const Case cases[] = {
      {"letters in a further cell", "litres;reading_1;reading_2\n0;1000;5O0\n", 2},
      {"negative further cell", "litres;reading_1;reading_2\n0;1000;500\n50;2000;-3\n", 3},
      {"a cell too few", "litres;reading_1;reading_2\n0;1000;500\n50;2000\n", 3},
      {"a cell too many", "litres;reading_1;reading_2\n0;1000;500;7\n", 2},
      {"empty first reading", "litres;reading_1;reading_2\n0;;500\n", 2},
      {"three columns without a header naming them", "0;1000;500\n", 1},
      {"one address twice", "litres;reading_1;reading_1\n0;1000;500\n", 1},
      {"address beyond the line's", "litres;reading_1;reading_255\n0;1000;500\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedTable table = parseTankFile(c.bytes, kRowSpacingBase);
    EXPECT_FALSE(table.ok());
    EXPECT_EQ(table.badLine, c.badLine);
    EXPECT_TRUE(table.rows.empty());
  }
}

TEST(TankColumnsRecovery, EveryColumnComesBack) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2900")};
  const RecoveredTable back = parseRecoveryFile(recoveryFileText(rows, 4.095, twoSensors()));
  EXPECT_EQ(back.rows, rows);
  EXPECT_EQ(back.columns, twoSensors());
  EXPECT_EQ(back.droppedLines, 0);
}

TEST(TankColumnsRecovery, OneColumnFilesAndDamagedCellsStillRead) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2900")};
  // A file of one sensor (as every file was before further columns) has no columns.
  const RecoveredTable single = parseRecoveryFile(recoveryFileText(rows, 4.095));
  EXPECT_EQ(single.rows, rows);
  EXPECT_TRUE(single.columns.single());
  EXPECT_EQ(single.droppedLines, 0);

  // A damaged cells line costs that row's cells only; the row stays, in step.
  QList<QByteArray> lines = recoveryFileText(rows, 4.095, twoSensors()).split('\n');
  const auto cellsOfRow2 = std::find_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.contains("cells 2 "); });
  ASSERT_NE(cellsOfRow2, lines.end());
  cellsOfRow2->replace("1700", "1701");
  const RecoveredTable damaged = parseRecoveryFile(lines.join('\n'));
  EXPECT_EQ(damaged.rows, rows);
  EXPECT_EQ(damaged.droppedLines, 1);
  TankColumns expected = twoSensors();
  expected.cells[2] = {TankCell{}};
  EXPECT_EQ(damaged.columns, expected);

  // A damaged row line drops its row and its cells with it.
  lines = recoveryFileText(rows, 4.095, twoSensors()).split('\n');
  const auto row0 = std::find_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.contains("row 0 "); });
  ASSERT_NE(row0, lines.end());
  row0->replace("1000", "1001");
  const RecoveredTable lostRow = parseRecoveryFile(lines.join('\n'));
  EXPECT_EQ(lostRow.rows, (QStringList{rows[1], rows[2]}));
  EXPECT_EQ(lostRow.columns.cells, (std::vector<std::vector<TankCell>>{{TankCell{}}, {TankCell{1700}}}));
}

}  // namespace
}  // namespace orv
