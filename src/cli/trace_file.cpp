#include "cli/trace_file.h"

#include <QFileInfo>

#include <cerrno>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orv::cli {
namespace {

QString reasonOf(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return QStringLiteral("нет такой папки");
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись");
    case EISDIR: return QStringLiteral("это папка");
    case EROFS: return QStringLiteral("файловая система только для чтения");
    case ENOSPC: return QStringLiteral("нет места на диске");
    default: return QStringLiteral("ошибка %1").arg(error);
  }
}

}  // namespace

std::variant<TraceFile, Failure> openTraceFile(const QString& path) {
  TraceFile trace;
  trace.appends = QFileInfo(path).size() > 0;
  trace.file = std::make_shared<QFile>();
  const QByteArray name = QFile::encodeName(path);
#ifndef _WIN32
  // The system's own open, for the system's own reason when it fails.
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0 || !trace.file->open(fd, QIODevice::Append | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return fail(ErrorKind::TraceFile, QStringLiteral("не открыть файл трассировки %1: %2").arg(path, reasonOf(error)));
  }
#else
  trace.file->setFileName(path);
  if (!trace.file->open(QIODevice::Append | QIODevice::Text))
    return fail(ErrorKind::TraceFile, QStringLiteral("не открыть файл трассировки %1: %2").arg(path, reasonOf(errno)));
#endif
  return trace;
}

}  // namespace orv::cli
