#include "link/settings_key_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include "link/atomic_file.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

// One line of the file: its bytes and the line end that followed them (empty on a last line
// without one).
struct Line {
  QByteArray text;
  QByteArray end;
};

// LF, CRLF and a lone CR all end a line, as QSettings reads them.
std::vector<Line> splitLines(const QByteArray& text) {
  std::vector<Line> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') continue;
    const qsizetype endLength = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
    lines.push_back({text.mid(start, i - start), text.mid(i, endLength)});
    i += endLength - 1;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back({text.mid(start), {}});
  return lines;
}

bool isSectionLine(const QByteArray& trimmed) { return trimmed.startsWith('[') && trimmed.endsWith(']'); }

bool isKeyLine(const QByteArray& line, const QByteArray& key) {
  const QByteArray trimmed = line.trimmed();
  if (trimmed.startsWith(';') || trimmed.startsWith('#')) return false;
  const qsizetype eq = trimmed.indexOf('=');
  return eq > 0 && trimmed.left(eq).trimmed() == key;
}

// The line end for a line the file did not have: the one of the line it follows, else the
// file's first, else LF.
QByteArray endFor(const std::vector<Line>& lines, qsizetype after) {
  if (after >= 0 && !lines[static_cast<std::size_t>(after)].end.isEmpty())
    return lines[static_cast<std::size_t>(after)].end;
  for (const Line& line : lines)
    if (!line.end.isEmpty()) return line.end;
  return QByteArrayLiteral("\n");
}

// Inserts a line after index `after` (-1: at the start); the line before it gets a line end if it
// was the file's unterminated last line.
void insertAfter(std::vector<Line>& lines, qsizetype after, const QByteArray& text) {
  const QByteArray end = endFor(lines, after);
  if (after >= 0 && lines[static_cast<std::size_t>(after)].end.isEmpty())
    lines[static_cast<std::size_t>(after)].end = end;
  lines.insert(lines.begin() + (after + 1), Line{text, end});
}

}  // namespace

QString iniQuoted(const QString& value) {
  QString escaped = value;
  escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray withIniKey(const QByteArray& text, const QString& section, const QString& key, const QString& value) {
  std::vector<Line> lines = splitLines(text);
  const QByteArray header = '[' + section.toUtf8() + ']';
  const QByteArray keyBytes = key.toUtf8();
  const QByteArray keyLine = keyBytes + '=' + iniQuoted(value).toUtf8();

  // QSettings joins every part of a section that appears more than once, and the last copy of a
  // key wins: each part is looked at, and a new key goes at the end of the last part.
  bool inSection = false;
  qsizetype lastInSection = -1;  // last non-blank line of the section's last part; -1: no section
  bool replaced = false;
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
    Line& line = lines[static_cast<std::size_t>(i)];
    const QByteArray trimmed = line.text.trimmed();
    if (isSectionLine(trimmed)) {
      inSection = trimmed == header;
      if (inSection) lastInSection = i;
      continue;
    }
    if (!inSection) continue;
    if (!trimmed.isEmpty()) lastInSection = i;
    // Every copy of the key gets the value: QSettings would take the last one.
    if (isKeyLine(line.text, keyBytes)) {
      line.text = keyLine;
      replaced = true;
    }
  }
  if (!replaced) {
    if (lastInSection >= 0) {
      insertAfter(lines, lastInSection, keyLine);
    } else {
      auto last = static_cast<qsizetype>(lines.size()) - 1;
      if (last >= 0 && !lines.back().text.trimmed().isEmpty()) insertAfter(lines, last++, {});
      insertAfter(lines, last, header);
      insertAfter(lines, last + 1, keyLine);
    }
  }

  QByteArray out;
  out.reserve(text.size() + keyLine.size() + header.size() + 8);
  for (const Line& line : lines) out += line.text + line.end;
  return out;
}

QByteArray withIniKeys(const QByteArray& text, const std::vector<IniKey>& keys) {
  QByteArray out = text;
  for (const IniKey& k : keys) out = withIniKey(out, k.section, k.key, k.value);
  return out;
}

IniKey iniKey(const QString& name, const QString& value) {
  return {name.section(u'/', 0, 0), name.section(u'/', 1), value};
}

std::optional<IniWriteError> writeIniKeys(const QString& path, const std::vector<IniKey>& keys) {
  QByteArray text;
  const bool existed = QFile::exists(path);
  if (QFile in(path); existed) {
    if (!in.open(QIODevice::ReadOnly)) return IniWriteError::Unreadable;
    text = in.readAll();
    if (in.error() != QFileDevice::NoError) return IniWriteError::Unreadable;
  } else if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
    return IniWriteError::FolderNotMade;
  }
  const QByteArray bytes = withIniKeys(text, keys);
  // Nothing to change is no write: a full disk cannot hurt a file that stays as it is.
  if (existed && bytes == text) return std::nullopt;
  switch (writeFileAtomically(path, bytes)) {
    case FileWriteError::None: return std::nullopt;
    case FileWriteError::DiskFull: return IniWriteError::DiskFull;
    case FileWriteError::NotWritten: break;
  }
  return IniWriteError::Unwritable;
}

std::optional<IniWriteError> writeIniKey(const QString& path, const QString& section, const QString& key,
                                         const QString& value) {
  return writeIniKeys(path, {IniKey{section, key, value}});
}

QString iniWriteErrorText(IniWriteError error, const QString& path) {
  switch (error) {
    case IniWriteError::Unreadable: return tx("Monitor", "не удалось прочитать файл %1").text().arg(path);
    case IniWriteError::FolderNotMade:
      return tx("Monitor", "не удалось создать папку %1").text().arg(QFileInfo(path).absolutePath());
    case IniWriteError::Unwritable: return fileWriteErrorText(FileWriteError::NotWritten, path);
    case IniWriteError::DiskFull: return fileWriteErrorText(FileWriteError::DiskFull, path);
  }
  return {};
}

}  // namespace orv
