#pragma once
// The command line: global options anywhere, one command and its own arguments and options.
// Parsing only: nothing here opens a port or reads a file.

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "texts/language.h"

namespace orv::cli {

enum class Command {
  Help, Version, Ports, Find, Status, Settings, Set, Calibrate, Flash, RemoteRequest, RemoteDecode, Scan,
};

inline constexpr std::chrono::seconds kDefaultBootloaderWait{120};

struct Invocation {
  Command command = Command::Help;
  std::optional<QString> port;   // --port: this port only, as shown to the user
  std::string portDevice;        // --port as the system names it: the very bytes given
  bool json = false;             // --json
  std::optional<QString> trace;  // --trace FILE
  std::optional<int> speed;      // --speed: line speed of the search (a paged sensor set to another)
  int count = 1;                 // status --count
  std::chrono::seconds bootloaderWait = kDefaultBootloaderWait;  // flash --wait
  std::optional<QString> settingsFile;  // set --from: a settings file saved by the window
  std::optional<int> address;    // --address: sensor N of the line, without the broadcast probe
  int scanFrom = 1;              // scan --from
  int scanTo = 254;              // scan --to
  QStringList arguments;         // what follows the command word(s)
};

struct UsageError {
  QString message;
};

// `raw`, when given, holds the same arguments as the system passed them; a path that is no valid
// text in the user's encoding is taken from there byte for byte.
std::variant<Invocation, UsageError> parseCommandLine(const QStringList& args,
                                                      const std::vector<std::string>& raw = {});

// The language --lang asks for, looked up before the parse so that its refusals speak it too.
std::optional<Language> languageAsked(const QStringList& args);

// The --help text, in the language in use.
QString helpText();

}  // namespace orv::cli
