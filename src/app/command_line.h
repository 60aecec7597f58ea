#pragma once
// The monitor's own command line, read before any window exists so that --help and --version
// work without a display. Options with one dash (-platform, -style ...) are Qt's and pass through.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sim/sim_family.h"
#include "texts/language.h"

namespace orv {

enum class StartAction { Run, Help, Version, Error };

struct StartOptions {
  StartAction action = StartAction::Run;
  std::optional<SimFamily> demo;     // set by --demo: a simulated sensor inside the program
  std::optional<Language> language;  // set by --lang for this run
  std::string error;                 // StartAction::Error: what was wrong, in the language of the help
};

// args[0] is the program name.
StartOptions parseCommandLine(std::span<const std::string_view> args);

// In the language installed now (texts/language.h).
std::string helpText();
std::string versionText();

}  // namespace orv
