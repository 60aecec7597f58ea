/*
 * Opens the --trace file for appending and turns a failed open into a Failure naming the path and
 * a reason drawn from the system error number. Outside Windows the file is opened with the system
 * call, so errno holds the real cause, and the descriptor is then handed to QFile to own and
 * close; on Windows QFile opens it by name.
 */
#include "cli/trace_file.h"
#include "texts/ui_text.h"

#include <QFileInfo>

#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orv::cli {
namespace {

// Any error number not listed falls to a generic message that shows the number itself.
QString reasonOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return tx("Cli", "нет такой папки").text();
    case EACCES:
    case EPERM: return tx("Cli", "нет прав на запись").text();
    case EISDIR: return tx("Cli", "это папка").text();
    case EROFS: return tx("Cli", "файловая система только для чтения").text();
    case ENOSPC: return tx("Cli", "нет места на диске").text();
    default: return tx("Cli", "ошибка %1").text().arg(error);
  }
}

}  // namespace

std::variant<TraceFile, Failure> openTraceFile(const QString& path) {
  TraceFile trace;
  // A missing file reports size 0, so appends stays false for it just as for an empty file.
  trace.appends = QFileInfo(path).size() > 0;
  trace.file = std::make_shared<QFile>();
  const QByteArray name = QFile::encodeName(path);
#ifndef _WIN32
  // The system's own open, for the system's own reason when it fails.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0 || !trace.file->open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return fail(ErrorKind::TraceFile, tx("Cli", "не открыть файл трассировки %1: %2").text().arg(path, reasonOf(error)));
  }
#else
  trace.file->setFileName(path);
  if (!trace.file->open(QIODevice::Append | QIODevice::Text))
    return fail(ErrorKind::TraceFile, tx("Cli", "не открыть файл трассировки %1: %2").text().arg(path, reasonOf(errno)));
#endif
  return trace;
}

}  // namespace orv::cli
