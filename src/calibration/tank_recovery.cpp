#include "calibration/tank_recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

#include "calibration/tank_files.h"
#include "calibration/tank_table.h"
#include "link/diagnostics.h"

namespace orv {
namespace {

constexpr char kHeader[] = "orvanta-monitor tank recovery 1";
constexpr char kFileName[] = "tank-recovery.txt";
constexpr int kCheckDigits = 4;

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

}  // namespace

QByteArray recoveryFileText(const QStringList& rows, double chartScale) {
  QByteArray text = QByteArray(kHeader) + '\n';
  text += checkedLine("table " + QByteArray::number(rows.size()) + ' ' + QByteArray::number(chartScale, 'g', 17));
  for (int i = 0; i < rows.size(); ++i) {
    text += checkedLine("row " + QByteArray::number(i) + ' ' + rows[i].toLatin1());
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
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const auto payload = checkedPayload(lines[i]);
    const QList<QByteArray> words = payload ? payload->split(' ') : QList<QByteArray>{};
    bool ok = false;
    if (words.size() == 3 && words[0] == "table" && !announced && i == 1) {
      bool countOk = false, scaleOk = false;
      const int count = words[1].toInt(&countOk);
      const double scale = words[2].toDouble(&scaleOk);
      ok = countOk && scaleOk && count >= 0 && scale >= 0;
      if (ok) {
        announced = count;
        table.chartScale = scale;
      }
    } else if (words.size() >= 3 && words[0] == "row") {
      const int index = words[1].toInt(&ok);
      // The row text itself holds spaces: take everything after "row N ".
      const QString text = QString::fromLatin1(payload->mid(words[0].size() + words[1].size() + 2));
      ok = ok && index >= nextIndex && parseTankRow(text).has_value();
      if (ok) {
        table.rows << text;
        nextIndex = index + 1;
      }
    }
    if (!ok) ++damaged;
  }
  const int missing = announced ? std::max(0, *announced - int(table.rows.size())) : 0;
  table.droppedLines = std::max(damaged, missing);
  return table;
}

QString TankRecovery::defaultPath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(kFileName);
}

bool TankRecovery::write(const QStringList& rows, double chartScale) {
  if (rows.isEmpty()) return clear();
  const bool written = QDir().mkpath(QFileInfo(path_).absolutePath()) &&
                       writeTankFile(path_, recoveryFileText(rows, chartScale));
  if (!written) diag("tank recovery file not written: " + path_.toStdString());
  return written;
}

bool TankRecovery::clear() {
  if (!QFile::exists(path_) || QFile::remove(path_)) return true;
  diag("tank recovery file not removed: " + path_.toStdString());
  return false;
}

std::optional<RecoveredTable> TankRecovery::read() const {
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  RecoveredTable table = parseRecoveryFile(file.readAll());
  if (table.rows.isEmpty()) {
    if (table.droppedLines > 0) diag("tank recovery file holds no valid row");
    return std::nullopt;
  }
  return table;
}

}  // namespace orv
