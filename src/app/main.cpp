#include <iostream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  // Read before QApplication exists: --help and --version need no display.
  const std::vector<std::string_view> args(argv, argv + argc);
  const orv::StartOptions options = orv::parseCommandLine(args);
  switch (options.action) {
    case orv::StartAction::Help:
      std::cout << orv::helpText();
      return 0;
    case orv::StartAction::Version:
      std::cout << orv::versionText();
      return 0;
    case orv::StartAction::Error:
      std::cerr << "orvanta-monitor: " << options.error << "\nСправка: orvanta-monitor --help\n";
      return 2;
    case orv::StartAction::Run:
      break;
  }
  try {
    return orv::runApplication(argc, argv, options.demo);
  } catch (const std::system_error& e) {
    // Only the demo's pseudo-terminal throws here.
    std::cerr << "orvanta-monitor: не удалось запустить имитатор датчика: " << e.what() << "\n";
    return 1;
  }
}
