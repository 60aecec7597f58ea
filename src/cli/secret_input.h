#pragma once
// Reads one line from standard input without echoing it on a terminal (the restore password).

#include <optional>
#include <string>

namespace orv::cli {

// Asks with `prompt` on standard error when standard input is a terminal. nullopt at end of input.
std::optional<std::string> readSecretLine(const char* prompt);

// Puts the terminal's echo back if a prompt has it off, and keeps any later prompt from taking it
// away. For the way out after a stop signal; callable from any thread.
void restoreEchoForExit();

}  // namespace orv::cli
