// The tank table's recovery file: what is written, what is read back, and how a damaged file is
// read (never trusted blindly, the dropped lines counted).

#include "calibration/tank_recovery.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "link/diagnostics.h"
#include "support/file_size_limit.h"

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
  QString folder = dir.filePath("data/orvanta-monitor/tank-recovery");
  TankRecovery recovery{folder};
};

TEST_F(TankRecoveryFile, RowsAndScaleComeBackAndAnEmptyTableClearsTheFile) {
  ASSERT_EQ(recovery.write(kRows, 4.095), RecoveryWriteError::None);  // the folder is made on the way
  EXPECT_TRUE(recovery.path().startsWith(folder));
  const auto read = readRecoveryFile(recovery.path());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->rows, kRows);
  EXPECT_DOUBLE_EQ(read->chartScale, 4.095);
  EXPECT_EQ(read->droppedLines, 0);
  EXPECT_FALSE(read->stale);

  ASSERT_EQ(recovery.write({}, 4.095), RecoveryWriteError::None);
  EXPECT_FALSE(QFile::exists(recovery.path()));
  EXPECT_FALSE(readRecoveryFile(recovery.path()).has_value());
  EXPECT_TRUE(recovery.clear()) << "clearing what is not there is no failure";
}

TEST_F(TankRecoveryFile, FailedWriteSaysSoOnceAndReturns) {
  writeRaw(dir.filePath("blocker"), "a file where the folder should be");
  TankRecovery blocked(dir.filePath("blocker/tank-recovery"));
  DiagnosticCapture diagnostics;
  EXPECT_EQ(blocked.write(kRows, 1.0), RecoveryWriteError::NoFolder);
  ASSERT_EQ(diagnostics.lines().size(), 1u);
  EXPECT_NE(diagnostics.lines()[0].find("tank recovery file not written"), std::string::npos);
}

// A write that fails leaves the older table in the file: it must not be offered as the whole
// table later. Once writing works again the file is whole and current.
TEST_F(TankRecoveryFile, FileLeftBehindByAFailedWriteIsMarkedStale) {
  ASSERT_EQ(recovery.write(kRows.mid(0, 2), 1.0), RecoveryWriteError::None);
  const QString stalePath = recovery.path().chopped(4) + ".stale.txt";
  QStringList longer = kRows;
  for (int i = 3; i < 20; ++i) longer << QString::number(i * 50) + QString(15, ' ') + QString::number(3000 + i);
  {
    const test::FileSizeLimit full(std::size_t(recoveryFileText(kRows.mid(0, 2), 1.0).size()) + 10);
    ASSERT_TRUE(full.applied());
    EXPECT_EQ(recovery.write(longer, 1.0), RecoveryWriteError::NotWritten);
    EXPECT_EQ(recovery.write(longer, 1.0), RecoveryWriteError::NotWritten) << "every change tries again";
  }
  EXPECT_FALSE(QFile::exists(recovery.path()));
  const auto stale = readRecoveryFile(stalePath);
  ASSERT_TRUE(stale.has_value());
  EXPECT_TRUE(stale->stale);
  EXPECT_EQ(stale->rows, kRows.mid(0, 2)) << "the older rows are kept for a crash";

  ASSERT_EQ(recovery.write(longer, 1.0), RecoveryWriteError::None);
  EXPECT_FALSE(QFile::exists(stalePath));
  EXPECT_EQ(readRecoveryFile(recovery.path())->rows, longer);
}

// Each recovery object stands for one running monitor: its file is offered to another only once
// it is gone, and never twice at once.
TEST_F(TankRecoveryFile, OnlyFilesNoLiveMonitorHoldsAreClaimed) {
  auto other = std::make_unique<TankRecovery>(folder);
  ASSERT_NE(other->path(), recovery.path());
  ASSERT_EQ(other->write(kRows, 1.0), RecoveryWriteError::None);
  ASSERT_EQ(recovery.write(kRows.mid(0, 1), 1.0), RecoveryWriteError::None);
  EXPECT_TRUE(claimOrphanedRecoveries(folder, recovery.path()).empty()) << "the other one still runs";

  const QString otherPath = other->path();
  other.reset();  // ended without saving: its file stays
  std::vector<OrphanedRecovery> orphans = claimOrphanedRecoveries(folder, recovery.path());
  ASSERT_EQ(orphans.size(), 1u);
  EXPECT_EQ(orphans[0].path(), otherPath);
  EXPECT_EQ(orphans[0].read()->rows, kRows);
  EXPECT_TRUE(claimOrphanedRecoveries(folder, {}).empty())
      << "claimed once, by one monitor; the own file of a live one is held too";

  orphans[0].remove();
  EXPECT_FALSE(QFile::exists(otherPath));
  EXPECT_TRUE(QFile::exists(recovery.path())) << "the live monitor's own file is never touched";
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2) << "its file and its lock";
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

// A line whose check code is right but whose numbers no table of this program can hold: crafted
// by hand, it must count as damage, not overflow a counter or announce absurd losses.
TEST(TankRecoveryDamage, NumbersOutOfRangeAreDamagedLines) {
  const auto line = [](const QByteArray& payload) {
    return QByteArray::number(qChecksum(payload), 16).rightJustified(4, '0') + ' ' + payload + '\n';
  };
  const QByteArray header = "orvanta-monitor tank recovery 1\n";
  const QByteArray firstRow = line("row 0 " + kRows[0].toLatin1());
  struct Case {
    const char* name;
    QByteArray bytes;
    int rows;
    int dropped;
    double scale;
  };
  const Case cases[] = {
      {"last int as row index", header + line("table 2 1") + firstRow + line("row 2147483647 " + kRows[1].toLatin1()),
       1, 1, 1.0},
      {"row index past the row limit", header + line("table 1 1") + line("row 10000 " + kRows[0].toLatin1()), 0, 1,
       1.0},
      {"infinite scale", header + line("table 1 inf") + firstRow, 1, 1, 0.0},
      {"not-a-number scale", header + line("table 1 nan") + firstRow, 1, 1, 0.0},
      {"huge scale", header + line("table 1 1e300") + firstRow, 1, 1, 0.0},
      {"count of two thousand million", header + line("table 2000000000 1") + firstRow, 1, 1, 0.0},
      {"count past int", header + line("table 99999999999 1") + firstRow, 1, 1, 0.0},
      {"readings past 64 bits", header + line("table 1 1") + line("row 0 0 99999999999999999999"), 0, 1, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RecoveredTable table = parseRecoveryFile(c.bytes);
    EXPECT_EQ(table.rows, kRows.mid(0, c.rows));
    EXPECT_EQ(table.droppedLines, c.dropped);
    EXPECT_DOUBLE_EQ(table.chartScale, c.scale);
  }
}

TEST_F(TankRecoveryFile, FileWithoutAValidRowIsNoTable) {
  ASSERT_TRUE(QDir().mkpath(folder));
  writeRaw(recovery.path(), "garbage\n");
  EXPECT_FALSE(readRecoveryFile(recovery.path()).has_value());
}

}  // namespace
}  // namespace orv
