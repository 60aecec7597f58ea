#include "link/settings_key_writer.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace orv {
namespace {

bool isSectionLine(const QString& trimmed) {
  return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'));
}

bool isKeyLine(const QString& line, const QString& key) {
  const QString trimmed = line.trimmed();
  if (trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'))) return false;
  const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
  return eq > 0 && trimmed.left(eq).trimmed() == key;
}

}  // namespace

QString iniQuoted(const QString& value) {
  QString escaped = value;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

std::optional<QString> writeIniKey(const QString& path, const QString& section, const QString& key,
                                   const QString& value) {
  QString text;
  if (QFile in(path); in.exists()) {
    if (!in.open(QIODevice::ReadOnly)) return in.errorString();
    text = QString::fromUtf8(in.readAll());
  }
  const QString newline = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
  const bool endedWithNewline = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
  QStringList lines = text.split(newline);
  if (endedWithNewline && !lines.isEmpty()) lines.removeLast();  // the empty piece after the last newline

  const QString header = QLatin1Char('[') + section + QLatin1Char(']');
  const QString keyLine = key + QLatin1Char('=') + iniQuoted(value);
  qsizetype sectionAt = -1;
  qsizetype lastInSection = -1;  // last non-blank line of the section
  bool replaced = false;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString trimmed = lines[i].trimmed();
    if (isSectionLine(trimmed)) {
      if (sectionAt >= 0 && trimmed != header) break;  // past our section
      if (trimmed == header) {
        sectionAt = lastInSection = i;
      }
      continue;
    }
    if (sectionAt < 0) continue;
    if (!trimmed.isEmpty()) lastInSection = i;
    // Every copy of the key gets the value: QSettings would take the last one.
    if (isKeyLine(lines[i], key)) {
      lines[i] = keyLine;
      replaced = true;
    }
  }
  if (!replaced) {
    if (sectionAt >= 0) {
      lines.insert(lastInSection + 1, keyLine);
    } else {
      if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
      lines << header << keyLine;
    }
  }

  QSaveFile out(path);
  const QByteArray bytes = (lines.join(newline) + newline).toUtf8();
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    return out.errorString();
  return std::nullopt;
}

}  // namespace orv
