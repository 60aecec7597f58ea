// orvanta-password-hash: reads a new restore password from standard input (one line, not echoed
// on a terminal) and prints the line to store under service/restore_password. The password
// never appears on a command line, where other users and the shell history could see it.

#include <termios.h>
#include <unistd.h>

#include <QCoreApplication>

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "orvanta_version.h"
#include "settings/settings.h"
#include "texts/language.h"
#include "texts/ui_text.h"

namespace {

std::string usage() {
  return orv::tx("PasswordHash",
                 "Использование: orvanta-password-hash [--lang ru|en] [--help | --version]\n"
                 "\n"
                 "Читает новый пароль восстановления прошивки со стандартного ввода (одна строка, на\n"
                 "терминале без эха) и печатает строки для файла настроек orvanta-monitor.ini:\n"
                 "  [service]\n"
                 "  restore_password=...\n")
      .utf8();
}

}  // namespace

int main(int argc, char** argv) {
  // Made for the translation only; --lang, else the locale variables choose, as for orvanta-cli.
  QCoreApplication app(argc, argv);
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<orv::Language> asked;
  bool badLanguage = false;
  for (auto it = args.begin(); it != args.end();) {
    if (*it != "--lang") {
      ++it;
      continue;
    }
    const auto language = it + 1 == args.end() ? std::nullopt : orv::languageFromCode(QString::fromStdString(it[1]));
    if (language) asked = language;
    badLanguage = badLanguage || !language;
    it = args.erase(it, it + 1 == args.end() ? it + 1 : it + 2);
  }
  orv::useLanguage(app, asked.value_or(orv::languageFromLocale()));
  if (badLanguage) {
    std::cerr << "orvanta-password-hash: " << orv::tx("PasswordHash", "--lang: ru или en").utf8() << "\n" << usage();
    return 2;
  }
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << usage();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "orvanta-password-hash " << orv::kVersion << '\n';
    return 0;
  }
  if (!args.empty()) {
    std::cerr << "orvanta-password-hash: "
              << orv::tx("PasswordHash", "неизвестный параметр %1").text().arg(QString::fromLocal8Bit(args[0])).toStdString()
              << "\n" << usage();
    return 2;
  }
  const bool terminal = isatty(STDIN_FILENO);
  termios saved{};
  if (terminal) {
    std::cerr << orv::tx("PasswordHash", "Новый пароль восстановления: ").utf8() << std::flush;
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
    std::cerr << "orvanta-password-hash: " << orv::tx("PasswordHash", "пароль не введён").utf8() << '\n';
    return 1;
  }
  std::cout << "[service]\nrestore_password=" << orv::hashRestorePassword(password) << '\n';
  return 0;
}
