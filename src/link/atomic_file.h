#pragma once
// The one way the programs write a whole file: through a temporary file beside it, checked and
// synced before it replaces the old one, so a full disk or a failed write leaves the old file as it
// was, never one cut short.
//
// Plain functions over a file path: callable from any thread, one writer per file at a time.

#include <QByteArray>
#include <QString>

namespace orv {

// How a write of a whole file ended; a full disk is told apart for the user.
enum class FileWriteError { None, NotWritten, DiskFull };

// Writes `bytes` to `path` in place of whatever was there; the folder must exist. On any failure
// the old file (or its absence) stays and no temporary file is left.
FileWriteError writeFileAtomically(const QString& path, const QByteArray& bytes);

// The failure in words for the user, in the interface's language.
QString fileWriteErrorText(FileWriteError error, const QString& path);

}  // namespace orv
