// remote request / remote decode: the service tab's strings, no port needed.

#include <map>
#include <variant>

#include "cli/commands.h"
#include "cli/user_settings.h"
#include "protocol/mode_filter.h"
#include "service/remote_strings.h"
#include "settings/settings.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// The explicit length means the view needs no terminating zero.
QString u8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Maps the command-line type word to the request constant; the map is built on the first call.
const std::map<QString, std::string_view>& requestTypes() {
  static const std::map<QString, std::string_view> types{
      {"status", kRequestStatus}, {"full", kRequestSetFull}, {"empty", kRequestSetEmpty},
      {"settings", kRequestChangeSettings}};
  return types;
}

// The value kept in RequestInputs is the service tab's text, not the command-line word.
const std::map<QString, QString>& filterTexts() {
  static const std::map<QString, QString> texts{
      {"off", "Отключена"}, {"low", "Минимальная"}, {"medium", "Средняя"}, {"high", "Максимальная"}};
  return texts;
}

// Maximum, and any value outside the listed cases, gives "high".
QString filterWord(FilterLevel level) {
  switch (level) {
    case FilterLevel::Off: return QStringLiteral("off");
    case FilterLevel::Minimum: return QStringLiteral("low");
    case FilterLevel::Medium: return QStringLiteral("medium");
    case FilterLevel::Maximum: break;
  }
  return QStringLiteral("high");
}

// Only these six words are accepted; anything else, such as "yes", is refused by the caller.
std::optional<int> flag(const QString& v) {
  if (v == "1" || v == "true" || v == "on") return 1;
  if (v == "0" || v == "false" || v == "off") return 0;
  return std::nullopt;
}

// The keys each request type reads; the others would be silently ignored, so they are refused.
bool takes(const QString& type, const QString& key) {
  // address goes with every type and level only with full and empty; the settings keys go with
  // settings only, so "status range=1023" is refused.
  if (key == "address") return true;
  if (key == "level") return type == "full" || type == "empty";
  if (type != "settings") return false;
  return key == "range" || key == "thermal" || key == "frequency" || key == "self_generation" ||
         key == "filter";
}

std::variant<RequestInputs, Failure> requestInputs(const QStringList& args) {
  // Takes the type from the first argument, so args must hold at least one entry.
  const QString type = args.front();
  const auto t = requestTypes().find(type);
  if (t == requestTypes().end())
    return fail(ExitCode::BadInput, tx("Cli", "remote request: неизвестный тип %1 (status, full, empty, settings)").text().arg(type));
  RequestInputs in;
  in.type = u8(t->second);
  // The service tab's starting choices: wide range, filter "Максимальная", the rest off.
  in.range = 1;
  in.filter = filterTexts().at("high");
  bool haveAddress = false, haveLevel = false;
  for (qsizetype i = 1; i < args.size(); ++i) {
    // eq is -1 when there is no '=' and 0 for an empty key such as "=5"; both are refused.
    const qsizetype eq = args[i].indexOf(u'=');
    if (eq <= 0) return fail(ExitCode::BadInput, tx("Cli", "ожидается КЛЮЧ=ЗНАЧЕНИЕ: %1").text().arg(args[i]));
    // The value may be empty; address and level are checked only later, by buildRequest.
    const QString key = args[i].left(eq), value = args[i].mid(eq + 1);
    if (!takes(type, key)) return fail(ExitCode::BadInput, tx("Cli", "запрос %1 не принимает ключ %2").text().arg(type, key));
    auto bad = [&](const QString& expected) {
      return fail(ExitCode::BadInput, tx("Cli", "%1=%2: недопустимое значение (%3)").text().arg(key, value, expected));
    };
    if (key == "address") {
      in.address = value;
      haveAddress = true;
    } else if (key == "level") {
      in.level = value;
      haveLevel = true;
    } else if (key == "range") {
      if (value != "1023" && value != "4095") return bad(tx("Cli", "1023 или 4095").text());
      // 4095 gives 1 and 1023 gives 0, so the default of 1 set above is the wide range.
      in.range = value == "4095" ? 1 : 0;
    } else if (key == "filter") {
      const auto f = filterTexts().find(value);
      if (f == filterTexts().end()) return bad("off|low|medium|high");
      in.filter = f->second;
    } else {
      const auto v = flag(value);
      if (!v) return bad(tx("Cli", "0 или 1").text());
      (key == "thermal" ? in.thermal : key == "frequency" ? in.frequency : in.selfGeneration) = *v;
    }
  }
  // When a key repeats, its last value wins, since each one overwrites the field.
  if (!haveAddress) return fail(ExitCode::BadInput, tx("Cli", "remote request: укажите address=1..255").text());
  if (!haveLevel && (type == "full" || type == "empty"))
    return fail(ExitCode::BadInput, tx("Cli", "remote request %1: укажите level=ЗНАЧЕНИЕ").text().arg(type));
  // Checked after all keys are read, so the order of frequency and self_generation on the command
  // line does not matter.
  if (in.frequency == 1 && in.selfGeneration == 1)
    return fail(ExitCode::BadInput, tx("Cli", "frequency=1 и self_generation=1 не включаются вместе").text());
  return in;
}

// The record's values under the keys of `settings`; null where a byte means nothing.
void addDecodedFields(const StatusFields& f, Record& r) {
  // When the mode byte does not decode, range, frequency and self_generation are all null.
  const auto mode = decodeModeByte(f.mode);
  const FilterDecoding filter = decodeFilterByte(f.filter);
  // The member pointer picks which flag of the decoded mode is read.
  const auto modeFlag = [&](bool ModeChoice::*flagOf) { return mode ? Value((*mode).*flagOf) : Value(Null{}); };
  r.add("address", static_cast<long long>(f.address));
  r.add("range", mode ? Value(mode->wideRange ? 4095LL : 1023LL) : Value(Null{}));
  r.add("frequency", modeFlag(&ModeChoice::frequency));
  // An unknown filter level spoils the thermal half too, as the decoded lines say.
  r.add("thermal", filter.level && filter.thermalOn ? Value(*filter.thermalOn) : Value(Null{}));
  r.add("filter", filter.level ? Value(filterWord(*filter.level)) : Value(Null{}));
  r.add("full", static_cast<long long>(f.full));
  r.add("empty", static_cast<long long>(f.empty));
  r.add("self_generation", modeFlag(&ModeChoice::selfGeneration));
}

}  // namespace

Outcome runRemoteRequest(const Invocation& in, Printer& out) {
  auto inputs = requestInputs(in.arguments);
  if (auto* f = std::get_if<Failure>(&inputs)) return *f;
  const Settings settings = loadCliSettings();
  // The write guard comes from the stored settings and goes into building the request string.
  const RequestResult result = buildRequest(std::get<RequestInputs>(inputs), settings.writeGuard);
  if (!result.request)
    return fail(ExitCode::BadInput, tx("Cli", "неверный адрес (1..255) или уровень (0..4294967295)").text());
  // In the text mode the bare request string is printed; in the JSON mode it is printed as
  // {"request": ...}.
  out.line(*result.request, Record().add("request", *result.request));
  return std::nullopt;
}

Outcome runRemoteDecode(const Invocation& in, Printer& out) {
  const DecodeResult result = decodeStatusAnswer(in.arguments.front());
  switch (result.kind) {
    case DecodeResult::Kind::NotFound:
    case DecodeResult::Kind::TooShort:
      // simplified() folds the multi-line explanation into the single failure line.
      return fail(ExitCode::BadInput, result.text.simplified());
    case DecodeResult::Kind::NotHex:
      return fail(ExitCode::BadInput, tx("Cli", "в строке ответа не шестнадцатеричные символы").text());
    case DecodeResult::Kind::Lines:
      break;
  }
  // The record keeps the texts as written: a script reads the same JSON in every language.
  const DecodeResult source = decodeStatusAnswer(in.arguments.front(), Wording::Source);
  Record r;
  r.add("title", source.title).add("lines", source.text.split(u'\n'));
  if (result.fields) addDecodedFields(*result.fields, r);
  out.line(result.text, r);
  return std::nullopt;
}

}  // namespace orv::cli
