#include "calibration/tank_files.h"

#include <algorithm>

#include "link/atomic_file.h"

namespace orv {
namespace {

constexpr char kCsvHeader[] = "litres;reading";
constexpr char kCsvLineBreak[] = "\r\n";
// A row of the table is under 40 characters; a quote this long shows any line's beginning.
constexpr qsizetype kMaxQuotedCharacters = 80;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Lines without their breaks; trailing empty lines (a final line break) are not lines. A lone CR
// breaks a line too (older spreadsheets on a Mac write it): taken for part of the line, it would
// run a whole file into its first line, and a fault further down would be blamed on line 1.
QStringList fileLines(const QByteArray& bytes) {
  QByteArray text = bytes;
  if (text.startsWith("\xEF\xBB\xBF")) text.remove(0, 3);
  text.replace("\r\n", "\n");
  text.replace('\r', '\n');
  QStringList lines = QString::fromUtf8(text).split(u'\n');
  while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

bool digitsAndSpacesOnly(const QString& line) {
  return std::all_of(line.begin(), line.end(), [](QChar c) { return isDigit(c) || c == u' '; });
}

std::optional<std::int64_t> csvNumber(QString field) {
  field = field.trimmed();
  if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
    field = field.mid(1, field.size() - 2).trimmed();
  if (field.isEmpty() || !std::all_of(field.begin(), field.end(), isDigit)) return std::nullopt;
  // The same limit as a row of the text format (64 bits), so that every exported table opens.
  bool ok = false;
  const qlonglong value = field.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

QChar csvSeparator(const QString& firstLine) {
  if (firstLine.contains(u';')) return u';';
  if (firstLine.contains(u'\t')) return u'\t';
  return u',';
}

OpenedTable refused(int line, const QString& text) {
  OpenedTable table;
  table.refusal = OpenedTable::Refusal::BadLine;
  table.badLine = line;
  table.badText = text;
  return table;
}

OpenedTable parseText(const QStringList& lines) {
  OpenedTable table;
  for (int i = 0; i < lines.size(); ++i) {
    const auto row = parseTankRow(lines[i]);
    if (!row) return refused(i + 1, lines[i]);
    table.rows.push_back(*row);
    table.texts << lines[i];
  }
  return table;
}

// The reading columns' addresses of a "litres;reading_<a>;reading_<b>…" header; nullopt for any
// other line, and for a header naming one address twice.
std::optional<std::vector<std::uint8_t>> namedColumns(const QStringList& fields) {
  if (fields.size() < 2 || fields[0].trimmed() != u"litres") return std::nullopt;
  std::vector<std::uint8_t> addresses;
  for (qsizetype i = 1; i < fields.size(); ++i) {
    const auto address = readingColumnAddress(fields[i]);
    if (!address || std::find(addresses.begin(), addresses.end(), *address) != addresses.end()) return std::nullopt;
    addresses.push_back(*address);
  }
  return addresses;
}

// A cell of a further column: empty, or a number like any reading.
std::optional<TankCell> csvCell(const QString& field) {
  QString bare = field.trimmed();
  if (bare == u"\"\"") bare.clear();
  if (bare.isEmpty()) return TankCell{};
  const auto value = csvNumber(field);
  if (!value) return std::nullopt;
  return TankCell{*value};
}

OpenedTable parseCsv(const QStringList& lines, int base) {
  OpenedTable table;
  const QChar separator = csvSeparator(lines.front());
  // Without a header naming the sensors, a file has one reading column.
  qsizetype fieldCount = 2;
  for (int i = 0; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(separator);
    if (i == 0) {
      if (const auto named = namedColumns(fields)) {
        fieldCount = fields.size();
        table.columns.firstAddress = named->front();
        table.columns.addresses.assign(named->begin() + 1, named->end());
        continue;
      }
    }
    const bool fits = fields.size() == fieldCount;
    const auto litres = fits ? csvNumber(fields[0]) : std::nullopt;
    const auto reading = fits ? csvNumber(fields[1]) : std::nullopt;
    if (!litres || !reading) {
      // A header is a first line of two words without digits.
      const bool header = i == 0 && fields.size() == 2 &&
                          std::none_of(lines[i].begin(), lines[i].end(), isDigit);
      if (header) continue;
      return refused(i + 1, lines[i]);
    }
    std::vector<TankCell> cells;
    for (qsizetype c = 2; c < fields.size(); ++c) {
      const auto cell = csvCell(fields[c]);
      if (!cell) return refused(i + 1, lines[i]);
      cells.push_back(*cell);
    }
    const TankRow row{*litres, *reading};
    const auto text = readableTankRow(row, base);
    if (!text) return refused(i + 1, lines[i]);
    table.rows.push_back(row);
    table.texts << *text;
    table.columns.cells.push_back(std::move(cells));
  }
  // A one-sensor file keeps no columns: its table is the list alone.
  if (table.columns.single()) table.columns = {};
  return table;
}

}  // namespace

OpenedTable parseTankFile(const QByteArray& bytes, int base) {
  const QStringList lines = fileLines(bytes);
  if (lines.isEmpty()) return {};
  // The first line tells the format, so that a bad line further down is named as such.
  OpenedTable table = digitsAndSpacesOnly(lines.front()) ? parseText(lines) : parseCsv(lines, base);
  if (table.ok() && table.rows.size() > std::size_t(kMaxTankRows)) {
    table = {};
    table.refusal = OpenedTable::Refusal::TooManyRows;
  }
  return table;
}

QString quotedLine(const QString& line) {
  if (line.size() <= kMaxQuotedCharacters) return line;
  return line.left(kMaxQuotedCharacters) + QStringLiteral("…");
}

QByteArray tankCsvText(const std::vector<TankRow>& rows) {
  QByteArray text = QByteArray(kCsvHeader) + kCsvLineBreak;
  for (const TankRow& row : rows) {
    text += QByteArray::number(qlonglong(row.litres)) + ';' + QByteArray::number(qlonglong(row.reading)) +
            kCsvLineBreak;
  }
  return text;
}

std::optional<std::vector<TankRow>> tankRows(const QStringList& texts) {
  std::vector<TankRow> rows;
  rows.reserve(std::size_t(texts.size()));
  for (const QString& text : texts) {
    const auto row = parseTankRow(text);
    if (!row) return std::nullopt;
    rows.push_back(*row);
  }
  return rows;
}

bool writeTankFile(const QString& path, const QByteArray& bytes) {
  return writeFileAtomically(path, bytes) == FileWriteError::None;
}

bool readingGrows(const TankRow& previous, const TankRow& row) { return row.reading > previous.reading; }

double fittedChartScale(const std::vector<TankRow>& rows) {
  std::int64_t largest = 0;
  for (const TankRow& row : rows) largest = std::max(largest, row.reading);
  return double(largest) / 1000.0;
}

}  // namespace orv
