#pragma once
// The recovery file of the tank table: every change of the table is written to it at once, so a
// crash, a flat battery or a killed process loses at most the row being added. The next start
// offers its rows back.
//
// The file is text: a header line, a table line (row count and chart scale), then one line per
// row. Every line after the header starts with a check code of the rest, so a line cut short or
// edited by hand is dropped instead of trusted; rows missing against the count are reported too.
//
// Thread rule: UI thread; one TankRecovery per file.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace orv {

struct RecoveredTable {
  QStringList rows;      // the valid rows, in table order
  double chartScale = 0;  // the scale the rows were drawn at; 0 when none was known
  int droppedLines = 0;  // lines that were damaged or are missing
};

QByteArray recoveryFileText(const QStringList& rows, double chartScale);
RecoveredTable parseRecoveryFile(const QByteArray& bytes);

class TankRecovery {
 public:
  explicit TankRecovery(QString path) : path_(std::move(path)) {}

  // "tank-recovery.txt" under the user's data folder of the application.
  static QString defaultPath();
  const QString& path() const { return path_; }

  // Replaces the file with these rows, durably; an empty table clears it. On failure prints one
  // diagnostic line and returns false: the table goes on without it.
  bool write(const QStringList& rows, double chartScale);
  // Removes the file: the table is saved, or the user chose to lose it.
  bool clear();
  // What the file holds; nullopt when there is no file or no valid row in it.
  std::optional<RecoveredTable> read() const;

 private:
  QString path_;
};

}  // namespace orv
