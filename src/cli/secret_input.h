#pragma once
// Reads one line from standard input without echoing it on a terminal (the restore password).

#include <optional>
#include <string>

namespace orv::cli {

// Asks with `prompt` on standard error when standard input is a terminal. nullopt at end of input.
std::optional<std::string> readSecretLine(const char* prompt);

}  // namespace orv::cli
