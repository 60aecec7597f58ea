// The tank table's recovery file: what is written, what is read back, and how a damaged file is
// read (never trusted blindly, the dropped lines counted).

#include "calibration/tank_recovery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "link/diagnostics.h"

namespace orv {
namespace {

const QStringList kRows{"0" + QString(17, ' ') + "1000", "50" + QString(15, ' ') + "2000",
                        "100" + QString(13, ' ') + "2900"};

void writeRaw(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class TankRecoveryFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath("data/orvanta-monitor/tank-recovery.txt");
  TankRecovery recovery{path};
};

TEST_F(TankRecoveryFile, RowsAndScaleComeBackAndAnEmptyTableClearsTheFile) {
  ASSERT_TRUE(recovery.write(kRows, 4.095));  // the folder is made on the way
  const auto read = recovery.read();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rows, kRows);
  EXPECT_DOUBLE_EQ(read->chartScale, 4.095);
  EXPECT_EQ(read->droppedLines, 0);

  ASSERT_TRUE(recovery.write({}, 4.095));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(recovery.read().has_value());
  EXPECT_TRUE(recovery.clear()) << "clearing what is not there is no failure";
}

TEST_F(TankRecoveryFile, FailedWriteSaysSoOnceAndReturns) {
  writeRaw(dir.filePath("blocker"), "a file where the folder should be");
  TankRecovery blocked(dir.filePath("blocker/tank-recovery.txt"));
  DiagnosticCapture diagnostics;
  EXPECT_FALSE(blocked.write(kRows, 1.0));
  ASSERT_EQ(diagnostics.lines().size(), 1u);
  EXPECT_NE(diagnostics.lines()[0].find("tank recovery file not written"), std::string::npos);
}

TEST(TankRecoveryDamage, ValidRowsAreOfferedAndDroppedLinesCounted) {
  const QByteArray whole = recoveryFileText(kRows, 4.095);
  const QList<QByteArray> lines = whole.split('\n');  // header, table, 3 rows, ""
  ASSERT_EQ(lines.size(), 6);
  QByteArray editedRow = lines[3];
  editedRow.replace("2000", "2001");
  QByteArray editedCount = lines[1];
  editedCount.replace("table 3", "table 2");

  struct Case {
    const char* name;
    QByteArray bytes;
    int rows;     // the first n of kRows come back
    int dropped;
  };
  const Case cases[] = {
      {"whole", whole, 3, 0},
      {"cut inside the last row", whole.left(whole.size() - 3), 2, 1},
      {"cut after the first row", lines[0] + '\n' + lines[1] + '\n' + lines[2] + '\n', 1, 2},
      {"cut inside the table line", whole.left(lines[0].size() + 6), 0, 1},
      {"header damaged", "orvanta?\n" + whole.mid(lines[0].size() + 1), 3, 1},
      {"count edited", lines[0] + '\n' + editedCount + '\n' + lines[2] + '\n' + lines[3] + '\n' + lines[4] + '\n', 3,
       1},
      {"a line repeated", whole + lines[4] + '\n', 3, 1},
      {"not a recovery file", "0 1000\n50 2000\n", 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RecoveredTable table = parseRecoveryFile(c.bytes);
    EXPECT_EQ(table.rows, kRows.mid(0, c.rows));
    EXPECT_EQ(table.droppedLines, c.dropped);
  }

  // A row edited in the middle: the rows around it stay, in order.
  const QByteArray middle = lines[0] + '\n' + lines[1] + '\n' + lines[2] + '\n' + editedRow + '\n' + lines[4] + '\n';
  const RecoveredTable table = parseRecoveryFile(middle);
  EXPECT_EQ(table.rows, (QStringList{kRows[0], kRows[2]}));
  EXPECT_EQ(table.droppedLines, 1);
}

TEST_F(TankRecoveryFile, FileWithoutAValidRowIsNoTable) {
  ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
  writeRaw(path, "garbage\n");
  EXPECT_FALSE(recovery.read().has_value());
}

}  // namespace
}  // namespace orv
