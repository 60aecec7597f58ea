// orvanta-password-hash: reads a new restore password from standard input (one line, not echoed
// on a terminal) and prints the line to store under service/restore_password. The password
// never appears on a command line, where other users and the shell history could see it.

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

#include "orvanta_version.h"
#include "settings/settings.h"

namespace {

constexpr const char* kUsage =
    "Использование: orvanta-password-hash [--help | --version]\n"
    "\n"
    "Читает новый пароль восстановления прошивки со стандартного ввода (одна строка, на\n"
    "терминале без эха) и печатает строки для файла настроек orvanta-monitor.ini:\n"
    "  [service]\n"
    "  restore_password=...\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::cout << "orvanta-password-hash " << orv::kVersion << '\n';
    return 0;
  }
  if (argc > 1) {
    std::cerr << "orvanta-password-hash: неизвестный параметр " << argv[1] << "\n" << kUsage;
    return 2;
  }
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << "Новый пароль восстановления: " << std::flush;
    tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  const bool read = static_cast<bool>(std::getline(std::cin, password));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::cerr << '\n';
  }
  if (!read || password.empty()) {
    std::cerr << "orvanta-password-hash: пароль не введён\n";
    return 1;
  }
  std::cout << "[service]\nrestore_password=" << orv::hashRestorePassword(password) << '\n';
  return 0;
}
