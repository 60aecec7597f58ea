// remote request / remote decode: the service tab's strings, no port needed.

#include <map>
#include <variant>

#include "cli/commands.h"
#include "service/remote_strings.h"
#include "settings/settings.h"

namespace orv::cli {
namespace {

QString u8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

const std::map<QString, std::string_view>& requestTypes() {
  static const std::map<QString, std::string_view> types{
      {"status", kRequestStatus}, {"full", kRequestSetFull}, {"empty", kRequestSetEmpty},
      {"settings", kRequestChangeSettings}};
  return types;
}

const std::map<QString, QString>& filterTexts() {
  static const std::map<QString, QString> texts{
      {"off", "Отключена"}, {"low", "Минимальная"}, {"medium", "Средняя"}, {"high", "Максимальная"}};
  return texts;
}

std::optional<int> flag(const QString& v) {
  if (v == "1" || v == "true" || v == "on") return 1;
  if (v == "0" || v == "false" || v == "off") return 0;
  return std::nullopt;
}

// The keys each request type reads; the others would be silently ignored, so they are refused.
bool takes(const QString& type, const QString& key) {
  if (key == "address") return true;
  if (key == "level") return type == "full" || type == "empty";
  if (type != "settings") return false;
  return key == "range" || key == "thermal" || key == "frequency" || key == "self_generation" ||
         key == "filter";
}

std::variant<RequestInputs, Failure> requestInputs(const QStringList& args) {
  const QString type = args.front();
  const auto t = requestTypes().find(type);
  if (t == requestTypes().end())
    return fail(ExitCode::BadInput, "remote request: неизвестный тип " + type + " (status, full, empty, settings)");
  RequestInputs in;
  in.type = u8(t->second);
  // The service tab's starting choices: wide range, filter "Максимальная", the rest off.
  in.range = 1;
  in.filter = filterTexts().at("high");
  bool haveAddress = false, haveLevel = false;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const qsizetype eq = args[i].indexOf(u'=');
    if (eq <= 0) return fail(ExitCode::BadInput, "ожидается КЛЮЧ=ЗНАЧЕНИЕ: " + args[i]);
    const QString key = args[i].left(eq), value = args[i].mid(eq + 1);
    if (!takes(type, key)) return fail(ExitCode::BadInput, "запрос " + type + " не принимает ключ " + key);
    auto bad = [&](const QString& expected) {
      return fail(ExitCode::BadInput, key + "=" + value + ": недопустимое значение (" + expected + ")");
    };
    if (key == "address") {
      in.address = value;
      haveAddress = true;
    } else if (key == "level") {
      in.level = value;
      haveLevel = true;
    } else if (key == "range") {
      if (value != "1023" && value != "4095") return bad("1023 или 4095");
      in.range = value == "4095" ? 1 : 0;
    } else if (key == "filter") {
      const auto f = filterTexts().find(value);
      if (f == filterTexts().end()) return bad("off|low|medium|high");
      in.filter = f->second;
    } else {
      const auto v = flag(value);
      if (!v) return bad("0 или 1");
      (key == "thermal" ? in.thermal : key == "frequency" ? in.frequency : in.selfGeneration) = *v;
    }
  }
  if (!haveAddress) return fail(ExitCode::BadInput, "remote request: укажите address=1..255");
  if (!haveLevel && (type == "full" || type == "empty"))
    return fail(ExitCode::BadInput, "remote request " + type + ": укажите level=ЗНАЧЕНИЕ");
  if (in.frequency == 1 && in.selfGeneration == 1)
    return fail(ExitCode::BadInput, "frequency=1 и self_generation=1 не включаются вместе");
  return in;
}

}  // namespace

Outcome runRemoteRequest(const Invocation& in, Printer& out) {
  auto inputs = requestInputs(in.arguments);
  if (auto* f = std::get_if<Failure>(&inputs)) return *f;
  const Settings settings = loadUserSettings();
  const RequestResult result = buildRequest(std::get<RequestInputs>(inputs), settings.writeGuard);
  if (!result.request)
    return fail(ExitCode::BadInput, "неверный адрес (1..255) или уровень (0..4294967295)");
  out.line(*result.request, Record().add("request", *result.request));
  return std::nullopt;
}

Outcome runRemoteDecode(const Invocation& in, Printer& out) {
  const DecodeResult result = decodeStatusAnswer(in.arguments.front());
  switch (result.kind) {
    case DecodeResult::Kind::NotFound:
    case DecodeResult::Kind::TooShort:
      return fail(ExitCode::BadInput, result.text.simplified());
    case DecodeResult::Kind::NotHex:
      return fail(ExitCode::BadInput, "в строке ответа не шестнадцатеричные символы");
    case DecodeResult::Kind::Lines:
      break;
  }
  const QStringList lines = result.text.split(u'\n');
  out.line(result.text, Record().add("title", result.title).add("lines", lines));
  return std::nullopt;
}

}  // namespace orv::cli
