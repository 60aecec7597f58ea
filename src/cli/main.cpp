// orvanta-cli: the monitor's operations for scripts, one process per serial adapter.

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>
#include <variant>

#ifdef _WIN32
#include <io.h>
#define dup _dup
#define dup2 _dup2
#define fdopen _fdopen
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/stop_signals.h"
#include "orvanta_version.h"
#include "texts/language.h"

namespace {

// Qt's own warnings (idle socket notifiers of a port used without an event loop) are no result.
void quietQt(QtMsgType, const QMessageLogContext&, const QString&) {}

// Results keep the real standard output; the diagnostic lines that the lower layers print on
// standard output go to the null device, so a script reads nothing but results.
std::FILE* takeStandardOutput() {
  std::fflush(stdout);
  const int results = dup(1);
#ifdef _WIN32
  const int null = ::_open("NUL", 0x0001);
#else
  const int null = ::open("/dev/null", O_WRONLY);
#endif
  if (results < 0 || null < 0) return stdout;
  dup2(null, 1);
  ::close(null);
  return fdopen(results, "w");
}

orv::cli::Outcome run(const orv::cli::Invocation& in, orv::cli::Printer& out) {
  using orv::cli::Command;
  switch (in.command) {
    case Command::Ports: return runPorts(in, out);
    case Command::Find: return runFind(in, out);
    case Command::Status: return runStatus(in, out);
    case Command::Settings: return runSettings(in, out);
    case Command::Set: return runSet(in, out);
    case Command::Calibrate: return runCalibrate(in, out);
    case Command::Flash: return runFlash(in, out);
    case Command::RemoteRequest: return runRemoteRequest(in, out);
    case Command::RemoteDecode: return runRemoteDecode(in, out);
    case Command::Scan: return runScan(in, out);
    case Command::Help:
    case Command::Version: break;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  // First, so that no port can be opened before a stop signal knows how to hand it back.
  const orv::cli::StopSignalWatch stopSignals;
  // The arguments as given, beside their text: a port path need not be valid text.
  const std::vector<std::string> raw(argv + 1, argv + argc);
  QCoreApplication app(argc, argv);
  qInstallMessageHandler(quietQt);
  std::FILE* results = takeStandardOutput();

  QStringList args;
  for (const std::string& arg : raw) args << QString::fromLocal8Bit(arg.data(), static_cast<qsizetype>(arg.size()));
  // Before anything is printed, --help and the refusals of the command line too.
  orv::useLanguage(app, orv::cli::languageAsked(args).value_or(orv::languageFromLocale()));
  const auto parsed = orv::cli::parseCommandLine(args, raw);
  if (const auto* usage = std::get_if<orv::cli::UsageError>(&parsed)) {
    orv::cli::Printer out(results, stderr, args.contains("--json"));
    out.failure(orv::cli::fail(orv::cli::ErrorKind::Usage, usage->message));
    return static_cast<int>(orv::cli::ExitCode::BadInput);
  }
  const auto& in = std::get<orv::cli::Invocation>(parsed);
  if (in.command == orv::cli::Command::Help) {
    std::fputs(orv::cli::helpText().toUtf8().constData(), results);
    return 0;
  }
  if (in.command == orv::cli::Command::Version) {
    std::fprintf(results, "orvanta-cli %s\n", orv::kVersion);
    return 0;
  }

  orv::cli::Printer out(results, stderr, in.json);
  if (const auto failure = run(in, out)) {
    out.failure(*failure);
    return static_cast<int>(failure->code);
  }
  return 0;
}
