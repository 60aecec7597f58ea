#pragma once
// Commands that move a running simulator's reading, one a line, as orvanta-sensor-sim reads them
// on its standard input: set N, level N, pour N [SECONDS [SLOSH]], hold, help.
//
// Thread rule: any thread; the simulator locks its own state.

#include <string>
#include <string_view>
#include <variant>

#include "sim/simulator.h"

namespace orv {

enum class SimCommandError {
  Unknown,   // no such command
  BadValue,  // a value missing, not a number, out of range, or one too many
};

// What the command did, in one line ("counter 30000, level 500"); empty for an empty line.
using SimCommandResult = std::variant<std::string, SimCommandError>;

SimCommandResult runSimCommand(SensorSimulator& sim, std::string_view line);

// "held at counter 22000, level 100": where the reading stands once a pour is over.
std::string heldText(const SensorSimulator& sim);

// The commands, for --help and the help command.
std::string_view simCommandHelp();

}  // namespace orv
