// orvanta-password-hash: reads a new restore password from standard input (one line, not echoed
// on a terminal) and prints the line to store under service/restore_password. The password
// never appears on a command line, where other users and the shell history could see it.

#include <signal.h>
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

// The terminal's mode before the prompt took the echo away; a stop signal puts it back.
termios savedMode{};
volatile sig_atomic_t echoIsOff = 0;

void onStopSignal(int signo) {
  // Only async-signal-safe calls here.
  if (echoIsOff) ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  ::signal(signo, SIG_DFL);
  ::raise(signo);  // delivered once the handler returns: the process ends by the signal, as a shell expects
}

void restoreEchoOnStopSignals() {
  for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction now {};
    // One ignored by whoever started us (nohup) stays ignored.
    if (sigaction(signo, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(signo, &action, nullptr);
  }
}

// No password is this long; a line that goes on (input from /dev/zero) is refused instead of
// taking all memory.
constexpr std::size_t kMostPasswordBytes = 1024;

enum class LineRead { Line, End, TooLong };

LineRead readPasswordLine(std::string& line) {
  for (int c = std::cin.get(); c != std::char_traits<char>::eof(); c = std::cin.get()) {
    if (c == '\n') return LineRead::Line;
    if (line.size() == kMostPasswordBytes) return LineRead::TooLong;
    line.push_back(static_cast<char>(c));
  }
  return line.empty() ? LineRead::End : LineRead::Line;
}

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
  if (terminal) {
    restoreEchoOnStopSignals();
    std::cerr << orv::tx("PasswordHash", "Новый пароль восстановления: ").utf8() << std::flush;
    if (tcgetattr(STDIN_FILENO, &savedMode) == 0) {
      termios quiet = savedMode;
      quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
      echoIsOff = tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0;
    }
  }
  std::string password;
  const LineRead read = readPasswordLine(password);
  if (echoIsOff) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
    echoIsOff = 0;
  }
  if (terminal) std::cerr << '\n';
  if (read == LineRead::TooLong) {
    std::cerr << "orvanta-password-hash: "
              << orv::tx("PasswordHash", "пароль длиннее %1 байт").text().arg(kMostPasswordBytes).toStdString() << '\n';
    return 1;
  }
  if (!password.empty() && password.back() == '\r') password.pop_back();
  if (read == LineRead::End || password.empty()) {
    std::cerr << "orvanta-password-hash: " << orv::tx("PasswordHash", "пароль не введён").utf8() << '\n';
    return 1;
  }
  std::cout << "[service]\nrestore_password=" << orv::hashRestorePassword(password) << '\n';
  return 0;
}
