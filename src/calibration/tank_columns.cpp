/*
 * Builds and reads back the extra reading columns of a tank table that records several sensors.
 * Column names are "reading_<address>", and tankCsvText writes the list's readings followed by one
 * field per other sensor. Recovery lines come in pairs: columnsSensorsPayload is read back by
 * sensorsFromWords, and columnsCellsPayload by cellsFromWords. The first word of each line is its
 * keyword, and a "cells" line carries the row index as its second word. Addresses pass only when
 * they are from 1 to 254.
 */
#include "calibration/tank_columns.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace orv {
namespace {

constexpr char kLineBreak[] = "\r\n";
constexpr char kNoCell[] = "-";

// 0 and 255 are refused, so "reading_255" gives no address.
std::optional<std::uint8_t> lineAddress(qlonglong value) {
  if (value < 1 || value > 254) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

}  // namespace

TankColumns TankColumns::emptyRows(std::uint8_t first, std::vector<std::uint8_t> others, std::size_t rows) {
  TankColumns columns;
  columns.firstAddress = first;
  // The rows are sized from others before it is moved into addresses, since the moved-from
  // vector's size can no longer be relied on.
  columns.cells.assign(rows, std::vector<TankCell>(others.size()));
  columns.addresses = std::move(others);
  return columns;
}

QByteArray readingColumnName(std::uint8_t address) { return "reading_" + QByteArray::number(address); }

std::optional<std::uint8_t> readingColumnAddress(const QString& name) {
  // Anchored and limited to three digits; leading zeros pass, so "reading_007" gives 7, and
  // "reading_999" is refused later by lineAddress.
  static const QRegularExpression pattern(QStringLiteral("^reading_([0-9]{1,3})$"));
  const auto match = pattern.match(name.trimmed());
  if (!match.hasMatch()) return std::nullopt;
  return lineAddress(match.captured(1).toLongLong());
}

QByteArray tankCsvText(const std::vector<TankRow>& rows, const TankColumns& columns) {
  QByteArray text = "litres;" + readingColumnName(columns.firstAddress);
  for (std::uint8_t address : columns.addresses) text += ';' + readingColumnName(address);
  text += kLineBreak;
  // Each line has two fields plus one per other address. For example, addresses {5, 9}, row {100,
  // 2000} and cells {42, empty} give "100;2000;42;" followed by CR LF.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    text += QByteArray::number(qlonglong(rows[i].litres)) + ';' + QByteArray::number(qlonglong(rows[i].reading));
    for (std::size_t c = 0; c < columns.addresses.size(); ++c) {
      text += ';';
      // A row or column missing from cells is written as an empty field, not read out of range.
      const TankCell cell = i < columns.cells.size() && c < columns.cells[i].size() ? columns.cells[i][c] : TankCell{};
      if (cell) text += QByteArray::number(qlonglong(*cell));
    }
    text += kLineBreak;
  }
  return text;
}

QByteArray columnsSensorsPayload(const TankColumns& columns) {
  QByteArray payload = "sensors " + QByteArray::number(columns.firstAddress);
  for (std::uint8_t address : columns.addresses) payload += ' ' + QByteArray::number(address);
  return payload;
}

QByteArray columnsCellsPayload(int row, const std::vector<TankCell>& cells) {
  QByteArray payload = "cells " + QByteArray::number(row);
  for (const TankCell& cell : cells) payload += ' ' + (cell ? QByteArray::number(qlonglong(*cell)) : kNoCell);
  return payload;
}

std::optional<std::vector<std::uint8_t>> sensorsFromWords(const QList<QByteArray>& words) {
  // At least the keyword, the first sensor and one other are needed. A non-number, an address
  // outside 1..254 or a repeated address refuses the whole list.
  if (words.size() < 3) return std::nullopt;
  std::vector<std::uint8_t> addresses;
  std::set<std::uint8_t> seen;
  for (qsizetype i = 1; i < words.size(); ++i) {
    bool ok = false;
    const auto address = lineAddress(words[i].toLongLong(&ok));
    if (!ok || !address || !seen.insert(*address).second) return std::nullopt;
    addresses.push_back(*address);
  }
  return addresses;
}

std::optional<std::vector<TankCell>> cellsFromWords(const QList<QByteArray>& words, std::size_t count) {
  // words[1] is the row index, which is not checked here; exactly `count` cell words must follow
  // it.
  if (words.size() < 2 || std::size_t(words.size() - 2) != count) return std::nullopt;
  std::vector<TankCell> cells;
  for (qsizetype i = 2; i < words.size(); ++i) {
    if (words[i] == kNoCell) {
      cells.emplace_back();
      continue;
    }
    bool ok = false;
    const qlonglong value = words[i].toLongLong(&ok);
    // A negative reading refuses the line; an empty cell must be written as "-".
    if (!ok || value < 0) return std::nullopt;
    cells.emplace_back(value);
  }
  return cells;
}

}  // namespace orv
