#include "link/atomic_file.h"

#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "texts/ui_text.h"

namespace orv {
namespace {

FileWriteError failureOf(const QFileDevice& file) {
  return file.error() == QFileDevice::ResourceError ? FileWriteError::DiskFull : FileWriteError::NotWritten;
}

// commit() syncs the temporary file but ignores a failure to, and some file systems report a full
// disk only then.
FileWriteError synced(QSaveFile& file) {
#ifdef Q_OS_UNIX
  const int handle = file.handle();
  if (handle >= 0 && ::fsync(handle) != 0 && errno != EINVAL && errno != EROFS)
    return errno == ENOSPC || errno == EDQUOT ? FileWriteError::DiskFull : FileWriteError::NotWritten;
#else
  Q_UNUSED(file);
#endif
  return FileWriteError::None;
}

}  // namespace

FileWriteError writeFileAtomically(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return failureOf(file);
  // commit() renames even when its own flush of the buffer failed, so a full disk would leave a
  // file cut short in place of the old one: flush and sync first and look. Without a commit the
  // temporary file goes with the object.
  if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError)
    return failureOf(file);
  if (const FileWriteError error = synced(file); error != FileWriteError::None) return error;
  return file.commit() ? FileWriteError::None : FileWriteError::NotWritten;
}

QString fileWriteErrorText(FileWriteError error, const QString& path) {
  switch (error) {
    case FileWriteError::None: return {};
    case FileWriteError::DiskFull:
      return tx("Monitor", "диск заполнен, файл %1 не записан").text().arg(path);
    case FileWriteError::NotWritten: return tx("Monitor", "не удалось записать файл %1").text().arg(path);
  }
  return {};
}

}  // namespace orv
