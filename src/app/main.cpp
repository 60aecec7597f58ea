#include <QCoreApplication>

#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "texts/language.h"
#include "texts/ui_text.h"

int main(int argc, char** argv) {
  // Read before QApplication exists: --help and --version need no display.
  const std::vector<std::string_view> args(argv, argv + argc);
  if (const orv::StartOptions early = orv::parseCommandLine(args); early.action != orv::StartAction::Run) {
    // Terminal output follows --lang, else the locale (the window follows its own remembered choice).
    QCoreApplication core(argc, argv);
    orv::useLanguage(core, early.language.value_or(orv::languageFromLocale()));
    // Parsed again so that its error speaks the language just installed.
    const orv::StartOptions options = orv::parseCommandLine(args);
    switch (options.action) {
      case orv::StartAction::Help:
        std::cout << orv::helpText();
        return 0;
      case orv::StartAction::Version:
        std::cout << orv::versionText();
        return 0;
      case orv::StartAction::Error:
        std::cerr << "orvanta-monitor: " << options.error << "\n"
                  << orv::tx("CommandLine", "Справка: orvanta-monitor --help").utf8() << "\n";
        return 2;
      case orv::StartAction::Run:
        break;
    }
  }
  const orv::StartOptions options = orv::parseCommandLine(args);
  try {
    return orv::runApplication(argc, argv, options.demo, options.language);
  } catch (const std::system_error& e) {
    // Only the demo's pseudo-terminal throws here.
    std::cerr << "orvanta-monitor: " << orv::tx("CommandLine", "не удалось запустить имитатор датчика: ").utf8()
              << e.what() << "\n";
    return 1;
  }
}
