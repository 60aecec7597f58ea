#include "calibration/tank_recovery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

#include "calibration/tank_table.h"
#include "link/atomic_file.h"
#include "link/diagnostics.h"

namespace orv {
namespace {

constexpr char kHeader[] = "orvanta-monitor tank recovery 1";
constexpr char kFolderName[] = "tank-recovery";
constexpr char kFileSuffix[] = ".txt";
constexpr char kStaleSuffix[] = ".stale.txt";
constexpr char kLockSuffix[] = ".lock";
constexpr int kStampDigits = 15;  // milliseconds since 1970, zero-padded so that names sort by time
constexpr qint64 kMaxRecoveryFileBytes = 4 << 20;
constexpr int kCheckDigits = 4;
// Far above any sensor's full-range reading / 1000; a larger scale is no scale this program wrote.
constexpr double kMaxChartScale = 1e6;

QByteArray checkCode(QByteArrayView payload) {
  return QByteArray::number(qChecksum(payload), 16).rightJustified(kCheckDigits, '0');
}

QByteArray checkedLine(const QByteArray& payload) { return checkCode(payload) + ' ' + payload + '\n'; }

// The payload of a line whose check code matches, else nullopt.
std::optional<QByteArray> checkedPayload(const QByteArray& line) {
  if (line.size() <= kCheckDigits || line[kCheckDigits] != ' ') return std::nullopt;
  const QByteArray payload = line.mid(kCheckDigits + 1);
  if (line.left(kCheckDigits) != checkCode(payload)) return std::nullopt;
  return payload;
}

// The file name without its suffix: what names one monitor's file, stale file and lock.
QString baseOf(const QString& path) {
  for (const char* suffix : {kStaleSuffix, kFileSuffix, kLockSuffix}) {
    if (path.endsWith(QLatin1String(suffix))) return path.chopped(qsizetype(std::strlen(suffix)));
  }
  return path;
}

QString stampedName(qint64 msecs, const QString& rest) {
  return QStringLiteral("%1-%2").arg(msecs, kStampDigits, 10, QLatin1Char('0')).arg(rest);
}

// A rename, never a copy and a delete: the rows are in one file or the other at every moment.
// Whatever fails leaves the file where it was, to be tried again at the next start.
void adoptEarlierFile(const QString& folder) {
  const QString earlier = earlierRecoveryPath(folder);
  const QFileInfo info(earlier);
  if (!info.isFile() || !QDir().mkpath(folder)) return;
  const qint64 written = std::max<qint64>(0, info.lastModified().toMSecsSinceEpoch());
  const QDir dir(folder);
  for (int n = 0; n < 100; ++n) {
    const QString moved = dir.filePath(stampedName(written, QStringLiteral("earlier-%1").arg(n)) +
                                       QLatin1String(kFileSuffix));
    // QFile::rename never replaces a file; the lock name must be free too, or a live monitor owns it.
    if (QFile::exists(baseOf(moved) + QLatin1String(kLockSuffix))) continue;
    if (QFile::rename(earlier, moved)) {
      diag("earlier tank recovery file moved to " + moved.toStdString());
      return;
    }
    if (!QFile::exists(earlier)) return;  // another monitor starting now took it
  }
  diag("earlier tank recovery file not moved: " + earlier.toStdString());
}

std::unique_ptr<QLockFile> lockFor(const QString& base) {
  auto lock = std::make_unique<QLockFile>(base + QLatin1String(kLockSuffix));
  // Only a lock whose monitor no longer runs is stale, however long ago it was taken.
  lock->setStaleLockTime(0);
  return lock;
}

}  // namespace

QByteArray recoveryFileText(const QStringList& rows, double chartScale, const TankColumns& columns) {
  QByteArray text = QByteArray(kHeader) + '\n';
  text += checkedLine("table " + QByteArray::number(rows.size()) + ' ' + QByteArray::number(chartScale, 'g', 17));
  const bool several = !columns.single();
  if (several) text += checkedLine(columnsSensorsPayload(columns));
  for (int i = 0; i < rows.size(); ++i) {
    text += checkedLine("row " + QByteArray::number(i) + ' ' + rows[i].toLatin1());
    const std::size_t at = std::size_t(i);
    if (several && at < columns.cells.size()) text += checkedLine(columnsCellsPayload(i, columns.cells[at]));
  }
  return text;
}

RecoveredTable parseRecoveryFile(const QByteArray& bytes) {
  RecoveredTable table;
  QList<QByteArray> lines = bytes.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  if (lines.isEmpty()) return table;
  std::optional<int> announced;
  // A damaged header costs only itself: every further line carries its own check code.
  int damaged = lines.front() == kHeader ? 0 : 1;
  int nextIndex = 0;  // rows must come in order; a repeated or earlier index is damage
  std::vector<std::uint8_t> sensors;          // first sensor, then the others
  std::vector<int> rowIndices;                // the file's index of each row kept
  std::map<int, std::vector<TankCell>> cellsOf;  // by the file's row index
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const auto payload = checkedPayload(lines[i]);
    const QList<QByteArray> words = payload ? payload->split(' ') : QList<QByteArray>{};
    bool ok = false;
    if (words.size() == 3 && words[0] == "table" && !announced && i == 1) {
      bool countOk = false, scaleOk = false;
      const int count = words[1].toInt(&countOk);
      const double scale = words[2].toDouble(&scaleOk);
      ok = countOk && scaleOk && count >= 0 && count <= kMaxTankRows && std::isfinite(scale) && scale >= 0 &&
           scale <= kMaxChartScale;
      if (ok) {
        announced = count;
        table.chartScale = scale;
      }
    } else if (words.size() >= 3 && words[0] == "row") {
      const int index = words[1].toInt(&ok);
      // The row text itself holds spaces: take everything after "row N ".
      const QString text = QString::fromLatin1(payload->mid(words[0].size() + words[1].size() + 2));
      ok = ok && index >= nextIndex && index < kMaxTankRows && parseTankRow(text).has_value();
      if (ok) {
        table.rows << text;
        rowIndices.push_back(index);
        nextIndex = index + 1;
      }
    } else if (words.size() >= 3 && words[0] == "sensors" && sensors.empty()) {
      const auto read = sensorsFromWords(words);
      ok = read.has_value();
      if (ok) sensors = *read;
    } else if (words.size() >= 2 && words[0] == "cells" && !sensors.empty()) {
      const int index = words[1].toInt(&ok);
      const auto cells = ok ? cellsFromWords(words, sensors.size() - 1) : std::nullopt;
      ok = cells && !cellsOf.contains(index);
      if (ok) cellsOf[index] = *cells;
    }
    if (!ok) ++damaged;
  }
  const int missing = announced ? std::max(0, *announced - int(table.rows.size())) : 0;
  table.droppedLines = std::max(damaged, missing);
  if (!sensors.empty()) {
    // A row whose cells line was lost keeps its place with empty cells.
    table.columns = TankColumns::emptyRows(sensors.front(), {sensors.begin() + 1, sensors.end()}, rowIndices.size());
    for (std::size_t r = 0; r < rowIndices.size(); ++r)
      if (const auto found = cellsOf.find(rowIndices[r]); found != cellsOf.end()) table.columns.cells[r] = found->second;
  }
  return table;
}

std::optional<RecoveredTable> readRecoveryFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A file of the largest table is well under this; more is not read, and counts as missing rows.
  RecoveredTable table = parseRecoveryFile(file.read(kMaxRecoveryFileBytes));
  table.stale = path.endsWith(QLatin1String(kStaleSuffix));
  if (table.rows.isEmpty()) {
    if (table.droppedLines > 0) diag("tank recovery file holds no valid row");
    return std::nullopt;
  }
  return table;
}

TankRecovery::TankRecovery(QString folder) : folder_(std::move(folder)) {
  // Start time first, so that names sort from oldest to newest; the pid and a count keep two
  // monitors (or two tables of one test process) apart.
  static std::atomic<int> made{0};
  const QString name = stampedName(QDateTime::currentMSecsSinceEpoch(),
                                   QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(made++));
  const QString base = QDir(folder_).filePath(name);
  path_ = base + QLatin1String(kFileSuffix);
  stalePath_ = base + QLatin1String(kStaleSuffix);
  // Locked at the first write: a monitor whose table stays empty leaves nothing on disk.
  lock_ = lockFor(base);
}

QString TankRecovery::defaultFolder() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kFolderName);
}

bool TankRecovery::holdLock() {
  if (lock_->isLocked()) return true;
  return QDir().mkpath(folder_) && lock_->tryLock(0);
}

RecoveryWriteError TankRecovery::write(const QStringList& rows, double chartScale, const TankColumns& columns) {
  if (rows.isEmpty()) return clear() ? RecoveryWriteError::None : RecoveryWriteError::NotWritten;
  RecoveryWriteError error = RecoveryWriteError::None;
  if (!QDir().mkpath(folder_)) {
    error = RecoveryWriteError::NoFolder;
  } else if (!holdLock()) {
    error = RecoveryWriteError::NotLocked;
  } else {
    switch (writeFileAtomically(path_, recoveryFileText(rows, chartScale, columns))) {
      case FileWriteError::None:
        break;
      case FileWriteError::NotWritten:
        error = RecoveryWriteError::NotWritten;
        break;
      case FileWriteError::DiskFull:
        error = RecoveryWriteError::DiskFull;
        break;
    }
  }
  if (error == RecoveryWriteError::None) {
    QFile::remove(stalePath_);
    return error;
  }
  diag("tank recovery file not written: " + path_.toStdString());
  // The older table stays for a crash, marked so that it is not taken for the whole table.
  if (QFile::exists(path_)) {
    QFile::remove(stalePath_);
    QFile::rename(path_, stalePath_);
  }
  return error;
}

bool TankRecovery::clear() {
  QFile::remove(stalePath_);
  if (!QFile::exists(path_) || QFile::remove(path_)) return true;
  diag("tank recovery file not removed: " + path_.toStdString());
  return false;
}

OrphanedRecovery::OrphanedRecovery(QString path, std::unique_ptr<QLockFile> lock)
    : path_(std::move(path)), lock_(std::move(lock)) {}

void OrphanedRecovery::remove() {
  QFile::remove(path_);
  lock_->unlock();  // removes the lock file
}

QString earlierRecoveryPath(const QString& folder) {
  return QDir::cleanPath(folder) + QLatin1String(kFileSuffix);
}

std::vector<OrphanedRecovery> claimOrphanedRecoveries(const QString& folder, const QString& own) {
  adoptEarlierFile(folder);
  const QDir dir(folder);
  const QString ownBase = baseOf(own);
  std::vector<OrphanedRecovery> orphans;
  QSet<QString> seen;
  // Newest first: the names start with the start time.
  const QStringList names = dir.entryList({QStringLiteral("*") + QLatin1String(kFileSuffix),
                                           QStringLiteral("*") + QLatin1String(kLockSuffix)},
                                          QDir::Files, QDir::Name | QDir::Reversed);
  for (const QString& name : names) {
    const QString base = baseOf(dir.filePath(name));
    if (base == ownBase || seen.contains(base)) continue;
    seen.insert(base);
    auto lock = lockFor(base);
    if (!lock->tryLock(0)) continue;  // a live monitor holds it
    // A fresh file is newer than a stale one of the same monitor: written after the failure.
    const QString fresh = base + QLatin1String(kFileSuffix);
    const QString stale = base + QLatin1String(kStaleSuffix);
    if (QFile::exists(fresh)) {
      QFile::remove(stale);
      orphans.emplace_back(fresh, std::move(lock));
    } else if (QFile::exists(stale)) {
      orphans.emplace_back(stale, std::move(lock));
    } else {
      lock->unlock();  // the lock of a monitor that ended without a file
    }
  }
  return orphans;
}

}  // namespace orv
