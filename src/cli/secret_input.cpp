#include "cli/secret_input.h"

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace orv::cli {
namespace {

// Echo off for its lifetime; the terminal gets its mode back on every way out.
class EchoOff {
 public:
  EchoOff() {
#ifdef _WIN32
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    active_ = GetConsoleMode(handle_, &saved_) && SetConsoleMode(handle_, saved_ & ~ENABLE_ECHO_INPUT);
#else
    active_ = ::tcgetattr(STDIN_FILENO, &saved_) == 0;
    if (active_) {
      termios quiet = saved_;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
#endif
  }
  ~EchoOff() {
    if (!active_) return;
#ifdef _WIN32
    SetConsoleMode(handle_, saved_);
#else
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
#endif
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  bool active_ = false;
#ifdef _WIN32
  HANDLE handle_;
  DWORD saved_ = 0;
#else
  termios saved_{};
#endif
};

bool stdinIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin));
#else
  return ::isatty(STDIN_FILENO) == 1;
#endif
}

}  // namespace

std::optional<std::string> readSecretLine(const char* prompt) {
  std::string line;
  bool got = false;
  if (stdinIsTerminal()) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    EchoOff echoOff;
    got = static_cast<bool>(std::getline(std::cin, line));
    std::fputc('\n', stderr);  // the Enter the user typed was not echoed either
  } else {
    got = static_cast<bool>(std::getline(std::cin, line));
  }
  if (!got && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace orv::cli
