#pragma once
// The --trace file: opened for appending, with a reason for the person when it cannot be.
//
// Thread rule: opened on the command's thread; the file is then written by the port's tap only.

#include <QFile>
#include <QString>

#include <memory>
#include <variant>

#include "cli/outcome.h"

namespace orv::cli {

struct TraceFile {
  std::shared_ptr<QFile> file;
  bool appends = false;  // the file held lines already; the new ones follow them
};

std::variant<TraceFile, Failure> openTraceFile(const QString& path);

}  // namespace orv::cli
