// A monitor killed while it records a tank table: a child process presses "Добавить" through the
// real code until SIGKILL, then the recovery file it left must hold every row it had reported,
// undamaged, and at most the one row it was adding besides.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

#include "calibration/tank_recovery.h"
#include "calibration/tank_table.h"

namespace orv {
namespace {

constexpr int kStartMs = 30000;
constexpr int kLineMs = 30000;

class KilledMonitor : public ::testing::Test {
 protected:
  // Starts the child and reads its lines until `until` says kill; returns the last "added N" it
  // printed before it died.
  int runUntilKilled(const char* mode, const std::function<bool(const QByteArray&, int added)>& until) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", dir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(ORVANTA_TANK_KILL_CHILD), {QString::fromLatin1(mode)});
    EXPECT_TRUE(child.waitForStarted(kStartMs));
    int added = 0;
    while (child.state() == QProcess::Running) {
      if (!child.canReadLine() && !child.waitForReadyRead(kLineMs)) break;
      while (child.canReadLine()) {
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith("added ")) added = line.mid(6).toInt();
        if (until(line, added)) {
          child.kill();  // SIGKILL: no handler, no flush, no destructor runs
          EXPECT_TRUE(child.waitForFinished(kStartMs));
          EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
          // Lines the child wrote before it died but that were not read yet.
          for (const QByteArray& rest : child.readAllStandardOutput().split('\n')) {
            if (rest.startsWith("added ")) added = rest.mid(6).trimmed().toInt();
          }
          return added;
        }
      }
    }
    ADD_FAILURE() << "the child ended on its own: " << child.readAll().toStdString();
    return added;
  }

  QString folder() const { return dir.filePath("orvanta-monitor/tank-recovery"); }

  // The killed monitor's file, as the next start finds it.
  std::optional<RecoveredTable> recovered() const {
    std::vector<OrphanedRecovery> orphans = claimOrphanedRecoveries(folder(), {});
    EXPECT_EQ(orphans.size(), 1u);
    return orphans.empty() ? std::nullopt : orphans[0].read();
  }

  QTemporaryDir dir;
  QProcess child;
};

TEST_F(KilledMonitor, WhileAddingRowsLosesAtMostTheRowBeingAdded) {
  bool heldWhileRunning = false;
  const int reported = runUntilKilled("steady", [&](const QByteArray&, int added) {
    if (added < 25) return false;
    // Another monitor started now must leave the running one's rows alone.
    heldWhileRunning = claimOrphanedRecoveries(folder(), {}).empty();
    return true;
  });
  EXPECT_TRUE(heldWhileRunning) << "a live monitor's recovery file is not offered";
  const auto table = recovered();
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->droppedLines, 0) << "the file is whole, whenever the kill came";
  ASSERT_GE(table->rows.size(), reported);
  ASSERT_LE(table->rows.size(), reported + 1);
  for (int i = 0; i < int(table->rows.size()); ++i) {
    const TankRow expected{std::int64_t(10) * i, 1001 + i};
    EXPECT_EQ(table->rows[i], tankRowText(expected, kRowSpacingBase)) << "row " << i;
  }
}

TEST_F(KilledMonitor, DuringTheAnalogHoldKeepsTheRowsBeforeIt) {
  const int reported = runUntilKilled("hold", [](const QByteArray& line, int) { return line == "holding"; });
  ASSERT_EQ(reported, 3);
  const auto table = recovered();
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(table->droppedLines, 0);
  const QString reading = QStringLiteral("12000");
  EXPECT_EQ(table->rows, (QStringList{"0" + QString(13, ' ') + reading, "10" + QString(11, ' ') + reading,
                                      "20" + QString(11, ' ') + reading}));
}

}  // namespace
}  // namespace orv
