#pragma once
// How a command ends: the exit status a batch runner reads, and the one line that says why.

#include <QString>

#include <optional>

namespace orv::cli {

enum class ExitCode {
  Done = 0,
  SensorFault = 1,  // the sensor refused, answered wrongly or was lost
  BadInput = 2,     // bad usage or bad input; nothing was sent
  NoSensor = 3,     // no sensor found, or the port is missing or held by another program
};

struct Failure {
  ExitCode code;
  QString message;  // Russian, one line
};

// Empty: the command did its work.
using Outcome = std::optional<Failure>;

inline Failure fail(ExitCode code, const QString& message) { return Failure{code, message}; }

}  // namespace orv::cli
