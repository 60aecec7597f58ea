#include "cli/secret_input.h"

#include <cstdio>
#include <string>
#include <iostream>
#include <mutex>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace orv::cli {
namespace {

#ifndef _WIN32
// The terminal mode a prompt took away, for a stop signal that comes while it waits. One mutex
// orders the prompt's change against the stop's repair.
struct SavedMode {
  std::mutex mutex;
  bool held = false;
  bool stopping = false;
  termios mode{};
};

SavedMode& savedMode() {
  static SavedMode saved;
  return saved;
}
#endif

// Echo off for its lifetime; the terminal gets its mode back on every way out, a stop signal too.
class EchoOff {
 public:
  EchoOff() {
#ifdef _WIN32
    handle_ = GetStdHandle(STD_INPUT_HANDLE);
    active_ = GetConsoleMode(handle_, &saved_) && SetConsoleMode(handle_, saved_ & ~ENABLE_ECHO_INPUT);
#else
    SavedMode& saved = savedMode();
    const std::lock_guard lock(saved.mutex);
    if (saved.stopping || ::tcgetattr(STDIN_FILENO, &saved.mode) != 0) return;
    termios quiet = saved.mode;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    saved.held = active_ = ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
#endif
  }
  ~EchoOff() {
    if (!active_) return;
#ifdef _WIN32
    SetConsoleMode(handle_, saved_);
#else
    SavedMode& saved = savedMode();
    const std::lock_guard lock(saved.mutex);
    if (!saved.held) return;  // the stop put it back already
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved.mode);
    saved.held = false;
#endif
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;

 private:
  bool active_ = false;
#ifdef _WIN32
  HANDLE handle_;
  DWORD saved_ = 0;
#endif
};

bool stdinIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin));
#else
  return ::isatty(STDIN_FILENO) == 1;
#endif
}

// No password is this long; a line that goes on (input from /dev/zero) is cut here instead of
// taking all memory, and cannot match.
constexpr std::size_t kMostLineBytes = 1024;

bool readLine(std::string& line) {
  line.clear();
  for (int c = std::cin.get(); c != std::char_traits<char>::eof(); c = std::cin.get()) {
    if (c == '\n') return true;
    line.push_back(static_cast<char>(c));
    if (line.size() >= kMostLineBytes) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> readSecretLine(const char* prompt) {
  std::string line;
  bool got = false;
  if (stdinIsTerminal()) {
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    EchoOff echoOff;
    got = readLine(line);
    std::fputc('\n', stderr);  // the Enter the user typed was not echoed either
  } else {
    got = readLine(line);
  }
  if (!got && line.empty()) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

void restoreEchoForExit() {
#ifndef _WIN32
  SavedMode& saved = savedMode();
  const std::lock_guard lock(saved.mutex);
  saved.stopping = true;
  if (saved.held) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved.mode);
  saved.held = false;
#endif
}

}  // namespace orv::cli
