#pragma once
// How a command ends: the exit status a batch runner reads, a stable code word for scripts, and
// the one line that says why.

#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>
#include <utility>

namespace orv::cli {

enum class ExitCode {
  Done = 0,
  SensorFault = 1,   // the sensor refused, answered wrongly or was lost
  BadInput = 2,      // bad usage or bad input; no setting of the sensor was written
  NoSensor = 3,      // no sensor found, or the port is missing, not a serial port or held by another program
  OutputClosed = 4,  // the reader of standard output went away before the results were all written
};

// What went wrong, for scripts: each kind prints as a fixed word and belongs to one exit status.
enum class ErrorKind {
  Usage,             // 2: the command line itself
  BadValue,          // 2: a key, value, string or file content that is refused
  BadPassword,       // 2: no or wrong restore password
  TraceFile,         // 2: the trace file cannot be written
  SeveralPorts,      // 2: flash without --port and more than one port
  AddressTaken,      // 2: a sensor already answers at the address asked for; nothing was sent
  NotFound,          // 3: no sensor answered
  NoPorts,           // 3: no port can be opened
  PortMissing,       // 3: the named port does not exist
  NotSerial,         // 3: the named file is no serial port
  PortBusy,          // 3: another program holds the port
  PortDenied,        // 3: no permission for the port
  BootloaderSilent,  // 3: the bootloader did not answer in time
  SensorLost,        // 1: the sensor stopped answering
  BadAnswer,         // 1: the sensor answered wrongly
  Refused,           // 1: the sensor did not take a setting, a calibration or the firmware
  OutputClosed,      // 4: standard output was closed
};

constexpr ExitCode exitCodeOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Usage:
    case ErrorKind::BadValue:
    case ErrorKind::BadPassword:
    case ErrorKind::TraceFile:
    case ErrorKind::SeveralPorts:
    case ErrorKind::AddressTaken: return ExitCode::BadInput;
    case ErrorKind::NotFound:
    case ErrorKind::NoPorts:
    case ErrorKind::PortMissing:
    case ErrorKind::NotSerial:
    case ErrorKind::PortBusy:
    case ErrorKind::PortDenied:
    case ErrorKind::BootloaderSilent: return ExitCode::NoSensor;
    case ErrorKind::SensorLost:
    case ErrorKind::BadAnswer:
    case ErrorKind::Refused: return ExitCode::SensorFault;
    case ErrorKind::OutputClosed: return ExitCode::OutputClosed;
  }
  return ExitCode::BadInput;
}

// The `code` of the JSON error object; never changes once published.
constexpr std::string_view errorCodeName(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::Usage: return "usage";
    case ErrorKind::BadValue: return "bad_value";
    case ErrorKind::BadPassword: return "bad_password";
    case ErrorKind::TraceFile: return "trace_file";
    case ErrorKind::SeveralPorts: return "several_ports";
    case ErrorKind::AddressTaken: return "address_taken";
    case ErrorKind::NotFound: return "not_found";
    case ErrorKind::NoPorts: return "no_ports";
    case ErrorKind::PortMissing: return "port_missing";
    case ErrorKind::NotSerial: return "not_serial";
    case ErrorKind::PortBusy: return "port_busy";
    case ErrorKind::PortDenied: return "port_denied";
    case ErrorKind::BootloaderSilent: return "bootloader_silent";
    case ErrorKind::SensorLost: return "sensor_lost";
    case ErrorKind::BadAnswer: return "bad_answer";
    case ErrorKind::Refused: return "refused";
    case ErrorKind::OutputClosed: return "output_closed";
  }
  return "bad_value";
}

struct Failure {
  ExitCode code;
  QString message;  // one line, in the language of the messages
  ErrorKind kind;
  QStringList details;  // further lines, e.g. each port the search tried and why it gave nothing
};

// Empty: the command did its work.
using Outcome = std::optional<Failure>;

inline Failure fail(ErrorKind kind, const QString& message, QStringList details = {}) {
  return Failure{exitCodeOf(kind), message, kind, std::move(details)};
}

// The usual kind of each exit status, for failures that need no finer word.
inline Failure fail(ExitCode code, const QString& message) {
  switch (code) {
    case ExitCode::SensorFault: return fail(ErrorKind::Refused, message);
    case ExitCode::NoSensor: return fail(ErrorKind::NotFound, message);
    case ExitCode::OutputClosed: return fail(ErrorKind::OutputClosed, message);
    case ExitCode::Done:
    case ExitCode::BadInput: break;
  }
  return fail(ErrorKind::BadValue, message);
}

}  // namespace orv::cli
