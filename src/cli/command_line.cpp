/*
 * Turns the argument list into one Invocation, or into the first UsageError met. A single pass
 * over the arguments takes options anywhere: the first word that is not an option is the command
 * ("remote" takes a second word), and every later word becomes one of its arguments. Checks that
 * depend on the command wait until after the loop, because options may come before it. --help and
 * --version replace the command only when the loop ends without error. languageAsked scans the
 * same list beforehand, so that refusals are shown in the asked language.
 */
#include "cli/command_line.h"

#include <map>

#include "protocol/code_tables.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// --count accepts 1 up to one million polls.
constexpr int kMaxCount = 1'000'000;
// --wait accepts 1 up to 86400 seconds, which is one day.
constexpr long long kMaxWaitSeconds = 24 * 3600;
// --address, --to and a scan --from all accept 1..255, while the scan's default range stops at
// 254.
constexpr long long kLastAddress = 255;

// Built once, on the first call, as a function-local static. Lookup is exact and case-sensitive.
// "remote", help and version are not in it; the loop handles them separately.
const std::map<QString, Command>& commandWords() {
  static const std::map<QString, Command> words{
      {"ports", Command::Ports},       {"find", Command::Find},
      {"status", Command::Status},     {"settings", Command::Settings},
      {"set", Command::Set},           {"calibrate", Command::Calibrate},
      {"flash", Command::Flash},       {"scan", Command::Scan},
  };
  return words;
}

// Gives nullopt for text that toLongLong cannot read (empty, not a number or overflowing) and for
// values outside 1..high, both ends inclusive: "0" is refused, and "255" with high 255 gives 255.
std::optional<long long> positive(const QString& text, long long high) {
  bool ok = false;
  const long long v = text.toLongLong(&ok);
  if (!ok || v < 1 || v > high) return std::nullopt;
  return v;
}

// Checks the number and shape of the arguments of each command.
std::optional<UsageError> checkArguments(const Invocation& in) {
  const auto n = in.arguments.size();
  switch (in.command) {
    case Command::Ports:
    case Command::Scan:
    case Command::Find:
    case Command::Status:
    case Command::Settings:
      if (n != 0) return UsageError{tx("Cli", "лишний аргумент: %1").text().arg(in.arguments.front())};
      return std::nullopt;
    case Command::Set:
      // set --from FILE with no pairs is allowed; settingsFile has already been filled from --from
      // before this check runs.
      if (n == 0 && !in.settingsFile) return UsageError{tx("Cli", "set: укажите КЛЮЧ=ЗНАЧЕНИЕ или --from ФАЙЛ").text()};
      return std::nullopt;
    case Command::Calibrate: {
      if (n == 0) return UsageError{tx("Cli", "calibrate: укажите full, empty или length").text()};
      const QString& what = in.arguments.front();
      // full and empty take zero or one value, while length needs exactly one, so "calibrate
      // length" alone and "calibrate full 1 2" are both refused.
      if (what == "full" || what == "empty") {
        if (n > 2) return UsageError{tx("Cli", "calibrate %1: не больше одного значения").text().arg(what)};
        return std::nullopt;
      }
      if (what == "length") {
        if (n != 2) return UsageError{tx("Cli", "calibrate length: укажите длину щупа в сантиметрах").text()};
        return std::nullopt;
      }
      return UsageError{tx("Cli", "calibrate: неизвестная точка %1 (full, empty, length)").text().arg(what)};
    }
    case Command::Flash:
      if (n != 1) return UsageError{tx("Cli", "flash: укажите один файл прошивки").text()};
      return std::nullopt;
    case Command::RemoteRequest:
      if (n == 0) return UsageError{tx("Cli", "remote request: укажите тип: status, full, empty или settings").text()};
      return std::nullopt;
    case Command::RemoteDecode:
      if (n != 1) return UsageError{tx("Cli", "remote decode: укажите одну строку ответа").text()};
      return std::nullopt;
    case Command::Help:
    case Command::Version:
      return std::nullopt;
  }
  // Reached only for a value outside the enumerators listed above.
  return std::nullopt;
}

}  // namespace

// raw, when non-empty, is indexed in step with args, so raw[i] is the same argument as args[i].
std::variant<Invocation, UsageError> parseCommandLine(const QStringList& args, const std::vector<std::string>& raw) {
  Invocation in;
  bool haveCommand = false;
  bool help = false, version = false, haveCount = false, haveWait = false, haveRange = false;
  // Held as text, because it means a file for set but an address for scan, and the command may
  // still be unknown when it is read.
  std::optional<QString> fromText;  // --from

  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // Takes the option's value by advancing the loop index, so the value is never read as a
    // command or argument. Whatever follows is taken as the value, even another option: "--trace
    // --json" names a file "--json". When nothing follows, a usage error naming the option is
    // returned.
    auto value = [&](const QString& option) -> std::variant<QString, UsageError> {
      if (i + 1 >= args.size()) return UsageError{tx("Cli", "%1: нет значения").text().arg(option)};
      return args[++i];
    };
    if (arg == "--help" || arg == "-h") {
      help = true;
    } else if (arg == "--version") {
      version = true;
    } else if (arg == "--json") {
      in.json = true;
    } else if (arg == "--lang") {
      auto v = value(arg);
      if (auto* e = std::get_if<UsageError>(&v)) return *e;
      // Taken before the parse (languageAsked); here only refused when it is neither.
      if (!languageFromCode(std::get<QString>(v))) return UsageError{tx("Cli", "--lang: ru или en").text()};
    } else if (arg == "--address" || arg == "--to") {
      auto v = value(arg);
      if (auto* e = std::get_if<UsageError>(&v)) return *e;
      const auto n = positive(std::get<QString>(v), kLastAddress);
      if (!n) return UsageError{tx("Cli", "%1: нужен адрес от 1 до 255").text().arg(arg)};
      if (arg == "--address") {
        in.address = static_cast<int>(*n);
      } else {
        // A repeated option simply overwrites the earlier value; the last one counts.
        in.scanTo = static_cast<int>(*n);
        haveRange = true;
      }
    } else if (arg == "--port" || arg == "--trace" || arg == "--count" || arg == "--wait" ||
               arg == "--speed" || arg == "--from") {
      auto v = value(arg);
      if (auto* e = std::get_if<UsageError>(&v)) return *e;
      const QString text = std::get<QString>(v);
      if (arg == "--port") {
        if (text.isEmpty()) return UsageError{tx("Cli", "--port: пустое имя порта").text()};
        in.port = text;
        // i was advanced by value() and now points at the path itself, so raw[i] holds its bytes.
        // With raw empty (the default), the path is converted from text instead.
        const auto at = static_cast<std::size_t>(i);
        in.portDevice = at < raw.size() ? raw[at] : text.toStdString();
      } else if (arg == "--from") {
        // A file for set, the first address for scan: told apart once the command is known.
        fromText = text;
      } else if (arg == "--trace") {
        if (text.isEmpty()) return UsageError{tx("Cli", "--trace: пустое имя файла").text()};
        in.trace = text;
      } else if (arg == "--speed") {
        // Passing the 1..115200 range is not enough: the rate must also have a line speed code, so
        // 14400 is refused even though it is in range.
        const auto baud = positive(text, 115200);
        if (!baud || !speedCodeOf(static_cast<int>(*baud)))
          return UsageError{tx("Cli", "--speed: 9600, 19200, 38400, 57600 или 115200").text()};
        in.speed = static_cast<int>(*baud);
      } else if (arg == "--count") {
        const auto n = positive(text, kMaxCount);
        if (!n) return UsageError{tx("Cli", "--count: нужно целое число от 1 до %1").text().arg(kMaxCount)};
        in.count = static_cast<int>(*n);
        haveCount = true;
      } else {
        const auto n = positive(text, kMaxWaitSeconds);
        if (!n) return UsageError{tx("Cli", "--wait: нужно целое число секунд от 1").text()};
        in.bootloaderWait = std::chrono::seconds(*n);
        haveWait = true;
      }
    } else if (arg.startsWith("--") && arg.size() > 2) {
      return UsageError{tx("Cli", "неизвестный параметр %1").text().arg(arg)};
    } else if (!haveCommand) {
      // The word after "remote" is consumed as its subcommand, and a missing one is refused at
      // once.
      if (arg == "remote") {
        if (i + 1 >= args.size()) return UsageError{tx("Cli", "remote: укажите request или decode").text()};
        const QString& sub = args[++i];
        if (sub == "request") in.command = Command::RemoteRequest;
        else if (sub == "decode") in.command = Command::RemoteDecode;
        else return UsageError{tx("Cli", "remote: неизвестная команда %1 (request, decode)").text().arg(sub)};
      } else {
        const auto it = commandWords().find(arg);
        if (it == commandWords().end()) return UsageError{tx("Cli", "неизвестная команда %1").text().arg(arg)};
        in.command = it->second;
      }
      haveCommand = true;
    } else {
      // Every non-option word after the command lands here, wherever it stands among the options.
      in.arguments << arg;
    }
  }

  // Help beats version and every later check, but errors found inside the loop come first: "--help
  // --bogus" is refused for --bogus.
  if (help) {
    in.command = Command::Help;
    return in;
  }
  if (version) {
    in.command = Command::Version;
    return in;
  }
  if (!haveCommand) return UsageError{tx("Cli", "не указана команда (см. --help)").text()};
  // The flag, rather than count != 1, is tested, so even an explicit "--count 1" is refused for
  // other commands.
  if (haveCount && in.command != Command::Status) return UsageError{tx("Cli", "--count только для status").text()};
  if (haveWait && in.command != Command::Flash) return UsageError{tx("Cli", "--wait только для flash").text()};
  // The meaning of --from is settled only now that the command is known. Any command other than
  // scan or set refuses it.
  if (fromText && in.command == Command::Scan) {
    const auto n = positive(*fromText, kLastAddress);
    if (!n) return UsageError{tx("Cli", "--from: нужен адрес от 1 до 255").text()};
    in.scanFrom = static_cast<int>(*n);
    haveRange = true;
  } else if (fromText && in.command == Command::Set) {
    if (fromText->isEmpty()) return UsageError{tx("Cli", "--from: пустое имя файла").text()};
    in.settingsFile = *fromText;
  } else if (fromText) {
    return UsageError{tx("Cli", "--from только для set и scan").text()};
  }
  // haveRange is set by --to and by a scan --from, so only --to can trip this check.
  if (haveRange && in.command != Command::Scan) return UsageError{tx("Cli", "--from и --to только для scan").text()};
  // The defaults take part too: "--to 10" alone passes as 1..10, and "--from 50 --to 10" is
  // refused.
  if (in.scanFrom > in.scanTo) return UsageError{tx("Cli", "scan: --from больше, чем --to").text()};
  const bool addressed = in.command == Command::Find || in.command == Command::Status ||
                         in.command == Command::Settings || in.command == Command::Set ||
                         in.command == Command::Calibrate;
  // --address only makes sense for commands that talk to one sensor; ports, scan, flash and the
  // remote commands refuse it.
  if (in.address && !addressed) return UsageError{tx("Cli", "--address только для find, status, settings, set и calibrate").text()};
  if (auto e = checkArguments(in)) return *e;
  return in;
}

// Each --lang consumes its next argument. A trailing --lang with no value is ignored, and an
// unknown value does not clear an earlier valid one: "--lang en --lang xx" gives English here,
// then the parse refuses "xx".
std::optional<Language> languageAsked(const QStringList& args) {
  // The last --lang wins, as the parse takes it; a wrong value is the parse's to refuse.
  std::optional<Language> asked;
  for (qsizetype i = 0; i + 1 < args.size(); ++i)
    if (args[i] == QLatin1String("--lang")) {
      if (const auto language = languageFromCode(args[i + 1])) asked = language;
      ++i;
    }
  return asked;
}

// The whole text is one source string for tx, so a translation replaces it in one piece. The
// defaults and ranges it states (120 s, 19200, 1..254, 15 - 100 cm) must be kept in step with
// kDefaultBootloaderWait, Invocation's fields and the limits checked in this file and in the
// calibrate command.
QString helpText() {
  return tx("Cli",
            "Использование: orvanta-cli [параметры] КОМАНДА [аргументы]\n"
      "\n"
      "Операции монитора Orvanta из командной строки: один процесс на один порт.\n"
      "\n"
      "Команды:\n"
      "  ports                        порты, которые можно открыть, в порядке поиска\n"
      "                               (полные пути, годные для --port)\n"
      "  find                         найти датчик: порт, семейство, адрес, прошивка\n"
      "  scan [--from N] [--to M]     датчики на линии (адреса N..M, по умолчанию 1..254):\n"
      "                               порт, адрес, прошивка, уровень, счётчик, температура\n"
      "  status [--count N]           N опросов (по умолчанию 1) с паузой 1 с:\n"
      "                               counter, level, temperature, stable\n"
      "  settings                     прочитать настройки датчика\n"
      "  set КЛЮЧ=ЗНАЧЕНИЕ...         изменить названные настройки, записать и прочитать снова\n"
      "  set --from ФАЙЛ [КЛЮЧ=ЗНАЧЕНИЕ...]\n"
      "                               записать файл настроек, сохранённый окном (\"Сохранить\n"
      "                               настройки датчика…\"); семейство в файле должно совпадать\n"
      "                               с датчиком; ключи командной строки заменяют ключи файла\n"
      "  calibrate full [ЗНАЧЕНИЕ]    точка \"Полный\": по текущему показанию или заданная\n"
      "  calibrate empty [ЗНАЧЕНИЕ]   точка \"Пустой\": по текущему показанию или заданная\n"
      "  calibrate length СМ          обе точки по длине щупа (15 - 100 см)\n"
      "  flash ФАЙЛ [--wait СЕК]      восстановить прошивку; пароль читается со стандартного\n"
      "                               ввода; ожидание загрузчика до СЕК (по умолчанию 120)\n"
      "  remote request ТИП [КЛЮЧ=ЗНАЧЕНИЕ...]\n"
      "                               строка запроса: status, full, empty, settings;\n"
      "                               ключи address, level, range, thermal, frequency,\n"
      "                               self_generation, filter\n"
      "  remote decode СТРОКА         расшифровать строку ответа датчика\n"
      "\n"
      "Ключи настроек:\n"
      "  все семейства:  filter=off|low|medium|high\n"
      "  addressed:      address=1..255 range=1023|4095 thermal=0|1 frequency=0|1\n"
      "                  self_generation=0|1\n"
      "  digital:        address=1..255 min=0..4094 max=1..4095 generation=none|binary|symbolic\n"
      "                  interval=1..255 speed=9600|19200|38400|57600|115200\n"
      "  analog:         output=analog|frequency pull_up=0|1 min=... max=...\n"
      "                  (аналоговый выход: min 0..15, max 5..20; частотный: min 30..1900,\n"
      "                  max 100..2000)\n"
      "  min и max - краткие имена ключей файла minimum и maximum.\n"
      "\n"
      "Параметры (до или после команды):\n"
      "  --port ПУТЬ     только этот порт, без поиска на других\n"
      "  --address N     датчик с сетевым адресом N на линии, без широковещательного запроса\n"
      "                  (find, status, settings, set, calibrate)\n"
      "  --speed БОД     скорость линии для поиска (по умолчанию 19200; адресный датчик\n"
      "                  находится только на 19200)\n"
      "  --json          по одному объекту JSON в строке на стандартном выводе\n"
      "  --trace ФАЙЛ    записывать каждый кадр: время, направление, байты в hex;\n"
      "                  в существующий файл дописывается в конец\n"
      "  --lang ru|en    язык сообщений; без него - по первой заданной из LC_ALL,\n"
      "                  LC_MESSAGES, LANG (английская локаль - английский, иначе русский)\n"
      "  --help          эта справка\n"
      "  --version       версия программы\n"
      "\n"
      "Код завершения: 0 выполнено; 1 датчик отказал, ответил неверно или потерян;\n"
      "2 неверная команда или значение: настройки датчика не записаны (поиск и чтение\n"
      "настроек могли уже пройти); 3 датчик не найден, порта нет, это не последовательный\n"
      "порт или он занят другой программой (с --json и без: перечислены опрошенные порты\n"
      "и причина для каждого); 4 стандартный вывод закрыт раньше, чем выведены все\n"
      "результаты. С --json ошибка - объект {\"error\", \"code\", \"exit\"}; code - постоянное\n"
      "слово для сценариев (см. man orvanta-cli).\n"
      "Ctrl-C, SIGTERM и SIGHUP освобождают порт и возвращают эхо терминала, затем\n"
      "завершают программу этим же сигналом.\n")
      .text();
}

}  // namespace orv::cli
