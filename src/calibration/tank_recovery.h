#pragma once
// The recovery files of the tank table: every change of the table is written to its file at once,
// so a crash, a flat battery or a killed process loses at most the row being added. The next start
// offers its rows back.
//
// Each running monitor keeps its own file in one folder, held by a lock file beside it for as long
// as it runs, so two monitors never write, offer or delete each other's rows. A file whose lock no
// live monitor holds is an orphan: the rows of a run that ended without saving.
//
// The file is text: a header line, a table line (row count and chart scale), then one line per
// row. Every line after the header starts with a check code of the rest, so a line cut short or
// edited by hand is dropped instead of trusted; rows missing against the count are reported too.
// When a write fails, the file still holds an older table: it is renamed to "<name>.stale.txt"
// (a rename needs no free space), so that a later start says it is out of date.
//
// Thread rule: UI thread; one TankRecovery per running table.

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

#include "calibration/tank_columns.h"

namespace orv {

struct RecoveredTable {
  QStringList rows;      // the valid rows, in table order
  double chartScale = 0;  // the scale the rows were drawn at; 0 when none was known
  int droppedLines = 0;  // lines that were damaged or are missing
  bool stale = false;    // later changes of the table could not be written to the file
  TankColumns columns;   // a table of several sensors: the further columns, one cell list per row
};

// A table of several sensors adds a "sensors" line after the table line and a "cells" line after
// each row; a file without them (a one-sensor table, or one written before) reads as one sensor.
QByteArray recoveryFileText(const QStringList& rows, double chartScale, const TankColumns& columns = {});
RecoveredTable parseRecoveryFile(const QByteArray& bytes);
// What the file at `path` holds; nullopt when there is no file or no valid row in it.
std::optional<RecoveredTable> readRecoveryFile(const QString& path);

// Why the table is not on disk, for the message to the user.
enum class RecoveryWriteError { None, NoFolder, NotLocked, NotWritten, DiskFull };

class TankRecovery {
 public:
  // A new file of this instance's own in `folder`; the folder and the lock are made at the first
  // write, and the lock is held from then on while the object lives.
  explicit TankRecovery(QString folder);

  // "tank-recovery" under the user's data folder of the application.
  static QString defaultFolder();
  const QString& folder() const { return folder_; }
  const QString& path() const { return path_; }

  // Replaces the file with these rows, durably; an empty table clears it. On failure prints one
  // diagnostic line, marks the older file stale and returns why: the table goes on without it.
  RecoveryWriteError write(const QStringList& rows, double chartScale, const TankColumns& columns = {});
  // Removes the file: the table is saved, or the user chose to lose it.
  bool clear();

 private:
  // Takes the lock when not held yet (the folder may have been missing before).
  bool holdLock();

  QString folder_;
  QString path_;
  QString stalePath_;
  std::unique_ptr<QLockFile> lock_;
};

// A recovery file that no running monitor holds, claimed (its lock taken) by this one while the
// user is asked about it; the lock goes with the object.
class OrphanedRecovery {
 public:
  OrphanedRecovery(QString path, std::unique_ptr<QLockFile> lock);
  const QString& path() const { return path_; }
  std::optional<RecoveredTable> read() const { return readRecoveryFile(path_); }
  // Removes the file and its lock: its rows were taken over or given up.
  void remove();

 private:
  QString path_;
  std::unique_ptr<QLockFile> lock_;
};

// Where an earlier version kept its one recovery file: "tank-recovery.txt" beside the folder.
QString earlierRecoveryPath(const QString& folder);

// The orphans in `folder`, newest first, each claimed; lock files left by ended monitors without a
// file are removed on the way. `own` (this instance's file) is never one of them. An earlier
// version's file is moved in first, named by the time it was last written, and is an orphan like
// the others from then on.
std::vector<OrphanedRecovery> claimOrphanedRecoveries(const QString& folder, const QString& own);

}  // namespace orv
