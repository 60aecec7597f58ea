#pragma once
// The command line shared by the benchmarks: --help, --runs N, and for those that drive the link
// --window and --diag FILE. Each benchmark adds its own options to parser() before parse().
//
// Parsed from argv without an application object, since the benchmark makes its own
// (QApplication with --window) only afterwards.

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace orv::bench {

class BenchOptions {
 public:
  BenchOptions(const QString& description, int defaultRuns, const QString& runsMeaning)
      : runs_(QStringLiteral("runs"), runsMeaning, QStringLiteral("N"), QString::number(defaultRuns)) {
    parser_.setApplicationDescription(description);
    parser_.addHelpOption();
    parser_.addOption(runs_);
  }

  // --window: the real main window (offscreen) is the display; --diag FILE: where the monitor's
  // diagnostic lines go (default: nowhere).
  void addDisplayOptions() {
    parser_.addOption(window_);
    parser_.addOption(diag_);
  }

  QCommandLineParser& parser() { return parser_; }
  const QCommandLineParser& parser() const { return parser_; }

  // nullopt to go on; otherwise the exit code: 0 after --help, 2 after a usage error.
  std::optional<int> parse(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    if (argc > 0) program_ = QFileInfo(arguments.constFirst()).fileName();
    if (!parser_.parse(arguments)) return usageError(parser_.errorText());
    if (parser_.isSet(QStringLiteral("help"))) {
      std::fputs(qPrintable(helpText()), stdout);
      return 0;
    }
    return std::nullopt;
  }

  // Prints the error and the usage on standard error; the exit code of a usage error.
  int usageError(const QString& error) const {
    std::fprintf(stderr, "%s\n\n%s", qPrintable(error), qPrintable(helpText()));
    return 2;
  }

  // Without an application object Qt cannot name the program in the usage line.
  QString helpText() const {
    return parser_.helpText().replace(QStringLiteral("<executable_name>"), program_);
  }

  int runs() const { return std::max(1, parser_.value(runs_).toInt()); }
  bool window() const { return parser_.isSet(window_); }
  std::string diagPath() const { return parser_.value(diag_).toStdString(); }

 private:
  QCommandLineParser parser_;
  QString program_;
  QCommandLineOption runs_;
  QCommandLineOption window_{QStringLiteral("window"),
                             QStringLiteral("The real main window (offscreen) is the display, as in the program.")};
  QCommandLineOption diag_{QStringLiteral("diag"),
                           QStringLiteral("The monitor's diagnostic lines go there (default: nowhere)."),
                           QStringLiteral("FILE")};
};

}  // namespace orv::bench
