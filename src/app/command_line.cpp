/*
 * Turns the program's arguments into a start action, plus an optional demo family and language,
 * stopping at the first help, version or error. Errors come back as translated text in
 * StartOptions, not as exceptions. The help and version texts are built here too.
 */
#include "app/command_line.h"

#include "orvanta_version.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

// Used when --demo is given without a family after it.
constexpr SimFamily kDefaultDemoFamily = SimFamily::Addressed;

// The bootloader is no sensor to connect to, so the demo offers the three families only.
std::optional<SimFamily> demoFamily(std::string_view name) {
  const auto family = simFamilyFromName(name);
  if (!family || *family == SimFamily::Bootloader) return std::nullopt;
  return family;
}

// Only the action and the error are set, so a failed parse never carries a demo family or a
// language.
StartOptions failure(std::string text) {
  StartOptions out;
  out.action = StartAction::Error;
  out.error = std::move(text);
  return out;
}

}  // namespace

StartOptions parseCommandLine(std::span<const std::string_view> args) {
  StartOptions out;
  // Starts at 1 to skip the program name. Help and version return at once, so an unknown argument
  // after them is never reported.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out.action = StartAction::Help;
      return out;
    }
    if (arg == "--version" || arg == "-v") {
      out.action = StartAction::Version;
      return out;
    }
    if (arg == "--demo" || arg.starts_with("--demo=")) {
      std::optional<std::string_view> name;
      // A size above six means the "=" form, since plain --demo is exactly six characters:
      // "--demo=digital" gives "digital" from position 7.
      if (arg.size() > 6) {
        name = arg.substr(7);
      } else if (i + 1 < args.size() && !args[i + 1].starts_with('-')) {
        name = args[++i];
      }
      // With no name at all the default family is used. A name that is unknown or names the
      // bootloader leaves demo empty, and the parse fails.
      out.demo = name ? demoFamily(*name) : kDefaultDemoFamily;
      if (!out.demo)
        return failure(tx("CommandLine", "неизвестное семейство датчика «%1»: addressed, digital или analog")
                           .text()
                           .arg(QString::fromUtf8(name->data(), static_cast<qsizetype>(name->size())))
                           .toStdString());
      continue;
    }
    if (arg == "--lang" || arg.starts_with("--lang=")) {
      std::string_view code;
      if (arg.size() > 6) {
        code = arg.substr(7);
      } else if (i + 1 < args.size()) {
        code = args[++i];
      }
      out.language = languageFromCode(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
      if (!out.language)
        return failure(tx("CommandLine", "неизвестный язык «%1»: ru или en")
                           .text()
                           .arg(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())))
                           .toStdString());
      continue;
    }
    // Any other double-dash argument is an error, including near misses such as "--language" or
    // "--demos".
    if (arg.starts_with("--"))
      return failure(tx("CommandLine", "неизвестный параметр «%1»")
                         .text()
                         .arg(QString::fromUtf8(arg.data(), static_cast<qsizetype>(arg.size())))
                         .toStdString());
    // Anything else is left to Qt, which knows its own options and ignores the rest.
  }
  return out;
}

// Looked up in the "CommandLine" context and converted to UTF-8 at call time, so it follows the
// language installed then.
std::string helpText() {
  return tx("CommandLine",
            "Использование: orvanta-monitor [--demo [addressed|digital|analog]] [--lang ru|en]\n"
         "Конфигуратор датчиков уровня топлива: поиск датчика на последовательных портах,\n"
         "показания, настройка, тарировка и обновление программы датчика.\n"
         "\n"
         "Параметры:\n"
         "  --demo [СЕМЕЙСТВО]  имитатор датчика внутри программы (addressed по умолчанию,\n"
         "                      digital или analog): поиск находит его сам, файл настроек\n"
         "                      не меняется\n"
         "  --lang ru|en        язык окна на этот запуск (иначе выбранный в меню «Вид» → «Язык»,\n"
         "                      по умолчанию русский)\n"
         "  -h, --help          эта справка\n"
         "  -v, --version       версия программы\n"
         "\n"
         "Настройки: ~/.config/orvanta-monitor/orvanta-monitor.ini (см. man orvanta-monitor).\n")
      .utf8();
}

// Not translated; kVersion comes from orvanta_version.h.
std::string versionText() { return std::string("orvanta-monitor ") + kVersion + "\n"; }

}  // namespace orv
