#pragma once
// The command line: global options anywhere, one command and its own arguments and options.
// Parsing only: nothing here opens a port or reads a file.

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <variant>

namespace orv::cli {

enum class Command {
  Help, Version, Ports, Find, Status, Settings, Set, Calibrate, Flash, RemoteRequest, RemoteDecode, Scan,
};

inline constexpr std::chrono::seconds kDefaultBootloaderWait{120};

struct Invocation {
  Command command = Command::Help;
  std::optional<QString> port;   // --port: this port only
  bool json = false;             // --json
  std::optional<QString> trace;  // --trace FILE
  std::optional<int> speed;      // --speed: line speed of the search (a paged sensor set to another)
  int count = 1;                 // status --count
  std::chrono::seconds bootloaderWait = kDefaultBootloaderWait;  // flash --wait
  std::optional<int> address;    // --address: sensor N of the line, without the broadcast probe
  int scanFrom = 1;              // scan --from
  int scanTo = 254;              // scan --to
  QStringList arguments;         // what follows the command word(s)
};

struct UsageError {
  QString message;
};

std::variant<Invocation, UsageError> parseCommandLine(const QStringList& args);

// The --help text (Russian).
QString helpText();

}  // namespace orv::cli
