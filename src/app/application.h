#pragma once
// Start-up and the event loop of the program.

#include <optional>

#include "sim/sim_family.h"
#include "texts/language.h"

namespace orv {

// Builds the theme and the window, shows it and runs the event loop until the window is closed.
// With a demo family, a simulated sensor of that family runs inside the program (app/demo.h). The
// window speaks `language`, else the language remembered in the settings file, else Russian.
int runApplication(int argc, char** argv, std::optional<SimFamily> demo = std::nullopt,
                   std::optional<Language> language = std::nullopt);

}  // namespace orv
