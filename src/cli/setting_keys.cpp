#include "cli/setting_keys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "protocol/code_tables.h"

namespace orv::cli {
namespace {

enum class Kind { Number, Flag, Word };

struct Word {
  const char* word;
  const char* formText;
};

constexpr std::array<Word, 4> kFilterWords{{
    {"off", "Отключена"}, {"low", "Минимальная"}, {"medium", "Средняя"}, {"high", "Максимальная"}}};
constexpr std::array<Word, 3> kGenerationWords{{
    {"none", "Нет"}, {"binary", "Бинарная"}, {"symbolic", "Символьная"}}};
constexpr std::array<Word, 2> kOutputWords{{{"analog", "Аналоговый"}, {"frequency", "Частотный"}}};

struct Span {
  long long low, high;
};

struct KeyRule {
  Key key;
  const char* name;
  Kind kind;
  Span span;               // Number: the widest span any family takes
  std::span<const Word> words;  // Word
  bool addressed, digital, analog;
};

const std::array<KeyRule, 13>& keyRules() {
  static const std::array<KeyRule, 13> table{{
      {Key::address, "address", Kind::Number, {1, 255}, {}, true, true, false},
      {Key::filter, "filter", Kind::Word, {}, kFilterWords, true, true, true},
      {Key::range, "range", Kind::Number, {1023, 4095}, {}, true, false, false},
      {Key::thermal, "thermal", Kind::Flag, {}, {}, true, false, false},
      {Key::frequency, "frequency", Kind::Flag, {}, {}, true, false, false},
      {Key::self_generation, "self_generation", Kind::Flag, {}, {}, true, false, false},
      {Key::min, "min", Kind::Number, {0, 4094}, {}, false, true, true},
      {Key::max, "max", Kind::Number, {1, 4095}, {}, false, true, true},
      {Key::generation, "generation", Kind::Word, {}, kGenerationWords, false, true, false},
      {Key::interval, "interval", Kind::Number, {1, 255}, {}, false, true, false},
      {Key::speed, "speed", Kind::Number, {9600, 115200}, {}, false, true, false},
      {Key::output, "output", Kind::Word, {}, kOutputWords, false, false, true},
      {Key::pull_up, "pull_up", Kind::Flag, {}, {}, false, false, true},
  }};
  return table;
}

const KeyRule& ruleOf(Key key) { return keyRules()[static_cast<std::size_t>(key)]; }

bool belongs(const KeyRule& s, SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return s.addressed;
    case SensorFamily::Digital: return s.digital;
    case SensorFamily::Analog: return s.analog;
    case SensorFamily::None: return false;
  }
  return false;
}

std::optional<long long> digits(const QString& text) {
  if (text.isEmpty() || text.size() > 9) return std::nullopt;
  for (const QChar c : text)
    if (c < u'0' || c > u'9') return std::nullopt;
  return text.toLongLong();
}

// A form number such as "4.0" (the analog output limits are shown in tenths) as a whole number.
std::optional<long long> wholeFormNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || v != std::floor(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<long long>(v);
}

std::optional<QString> canonicalFlag(const QString& text) {
  const QString t = text.toLower();
  if (t == "1" || t == "true" || t == "on" || t == "yes") return QStringLiteral("1");
  if (t == "0" || t == "false" || t == "off" || t == "no") return QStringLiteral("0");
  return std::nullopt;
}

QString wordsOf(std::span<const Word> words) {
  QStringList list;
  for (const Word& w : words) list << w.word;
  return list.join(u'|');
}

const Word* wordByName(std::span<const Word> words, const QString& name) {
  for (const Word& w : words)
    if (name == QLatin1String(w.word)) return &w;
  return nullptr;
}

const Word* wordByFormText(std::span<const Word> words, const QString& text) {
  for (const Word& w : words)
    if (text == QString::fromUtf8(w.formText)) return &w;
  return nullptr;
}

QString formTextOf(std::span<const Word> words, const QString& name) {
  return QString::fromUtf8(wordByName(words, name)->formText);
}

Failure badValue(const KeyRule& s, const QString& value, const QString& expected) {
  return fail(ExitCode::BadInput,
              QStringLiteral("%1=%2: недопустимое значение (%3)").arg(s.name, value, expected));
}

std::variant<QString, Failure> canonicalValue(const KeyRule& s, const QString& value) {
  switch (s.kind) {
    case Kind::Flag:
      if (auto f = canonicalFlag(value)) return *f;
      return badValue(s, value, "0 или 1");
    case Kind::Word:
      if (wordByName(s.words, value)) return value;
      return badValue(s, value, wordsOf(s.words));
    case Kind::Number: {
      const auto n = digits(value);
      if (s.key == Key::range) {
        if (n == 1023 || n == 4095) return QString::number(*n);
        return badValue(s, value, "1023 или 4095");
      }
      if (s.key == Key::speed) {
        if (n && speedCodeOf(static_cast<int>(*n))) return QString::number(*n);
        return badValue(s, value, "9600, 19200, 38400, 57600 или 115200");
      }
      if (n && *n >= s.span.low && *n <= s.span.high) return QString::number(*n);
      return badValue(s, value,
                      QStringLiteral("целое от %1 до %2").arg(s.span.low).arg(s.span.high));
    }
  }
  return badValue(s, value, "?");
}

const Assignment* find(std::span<const Assignment> assignments, Key key) {
  for (const Assignment& a : assignments)
    if (a.key == key) return &a;
  return nullptr;
}

// ---- limits of the paged families ----

struct Limits {
  long long min, max;
};

struct LimitRule {
  Span min, max;
};

constexpr LimitRule kDigitalLimits{{0, 4094}, {1, 4095}};
constexpr LimitRule kAnalogOutputLimits{{0, 15}, {5, 20}};
constexpr LimitRule kFrequencyOutputLimits{{30, 1900}, {100, 2000}};

QString effectiveOutput(std::span<const Assignment> assignments, Display& form) {
  if (const Assignment* a = find(assignments, Key::output)) return a->value;
  const Word* w = wordByFormText(kOutputWords, form.text(Field::outputType));
  return w ? QString::fromLatin1(w->word) : QString();
}

bool limitsTouched(std::span<const Assignment> assignments, SensorFamily family) {
  return find(assignments, Key::min) || find(assignments, Key::max) ||
         (family == SensorFamily::Analog && find(assignments, Key::output));
}

// The pair that will be written: typed values first, else what the sensor holds for the output
// type in use. Both are judged together, as the write takes both or neither.
std::variant<Limits, Failure> effectiveLimits(std::span<const Assignment> assignments,
                                              SensorFamily family, Display& form) {
  LimitRule rule = kDigitalLimits;
  Field heldMin = Field::minimum, heldMax = Field::maximum;
  if (family == SensorFamily::Analog) {
    const QString output = effectiveOutput(assignments, form);
    const bool frequency = output == "frequency";
    rule = frequency ? kFrequencyOutputLimits : kAnalogOutputLimits;
    // A new output type brings its own stored limits, as picking it in the window does.
    if (find(assignments, Key::output)) {
      heldMin = frequency ? Field::frequencyMinimum : Field::analogMinimum;
      heldMax = frequency ? Field::frequencyMaximum : Field::analogMaximum;
    }
  }
  auto pick = [&](Key key, Field held) -> std::variant<long long, Failure> {
    if (const Assignment* a = find(assignments, key)) return a->value.toLongLong();
    if (auto v = wholeFormNumber(form.text(held))) return *v;
    return fail(ExitCode::BadInput,
                QStringLiteral("датчик хранит %1=%2, это не целое: укажите min и max вместе")
                    .arg(ruleOf(key).name, form.text(held)));
  };
  const auto min = pick(Key::min, heldMin);
  if (auto* f = std::get_if<Failure>(&min)) return *f;
  const auto max = pick(Key::max, heldMax);
  if (auto* f = std::get_if<Failure>(&max)) return *f;
  const Limits limits{std::get<long long>(min), std::get<long long>(max)};

  auto outside = [](long long v, Span s) { return v < s.low || v > s.high; };
  if (outside(limits.min, rule.min) || outside(limits.max, rule.max))
    return fail(ExitCode::BadInput,
                QStringLiteral("min=%1 max=%2: нужно min от %3 до %4, max от %5 до %6")
                    .arg(limits.min).arg(limits.max)
                    .arg(rule.min.low).arg(rule.min.high).arg(rule.max.low).arg(rule.max.high));
  if (limits.min >= limits.max)
    return fail(ExitCode::BadInput,
                QStringLiteral("min=%1 max=%2: min должен быть меньше max").arg(limits.min).arg(limits.max));
  return limits;
}

bool flagOn(std::span<const Assignment> assignments, Key key, Field field, Display& form) {
  if (const Assignment* a = find(assignments, key)) return a->value == "1";
  return form.number(field) == 1;
}

}  // namespace

std::variant<std::vector<Assignment>, Failure> parseAssignments(const QStringList& args) {
  std::vector<Assignment> out;
  for (const QString& arg : args) {
    const qsizetype eq = arg.indexOf(u'=');
    if (eq <= 0) return fail(ExitCode::BadInput, "ожидается КЛЮЧ=ЗНАЧЕНИЕ: " + arg);
    const QString name = arg.left(eq);
    const QString value = arg.mid(eq + 1);
    const auto it = std::find_if(keyRules().begin(), keyRules().end(),
                                 [&](const KeyRule& s) { return name == QLatin1String(s.name); });
    if (it == keyRules().end()) return fail(ExitCode::BadInput, "неизвестный ключ " + name);
    if (find(out, it->key)) return fail(ExitCode::BadInput, "ключ " + name + " указан дважды");
    auto canonical = canonicalValue(*it, value);
    if (auto* f = std::get_if<Failure>(&canonical)) return *f;
    out.push_back({it->key, std::get<QString>(canonical)});
  }
  return out;
}

Outcome checkForFamily(std::span<const Assignment> assignments, SensorFamily family, Display& form) {
  for (const Assignment& a : assignments)
    if (!belongs(ruleOf(a.key), family))
      return fail(ExitCode::BadInput, QStringLiteral("у датчика семейства %1 нет настройки %2")
                                          .arg(familyName(family), ruleOf(a.key).name));

  switch (family) {
    case SensorFamily::Addressed:
      // The sensor cannot generate data on its own in frequency mode; the write would drop one.
      if ((find(assignments, Key::frequency) || find(assignments, Key::self_generation)) &&
          flagOn(assignments, Key::frequency, Field::frequencyOutput, form) &&
          flagOn(assignments, Key::self_generation, Field::selfGeneration, form))
        return fail(ExitCode::BadInput, "frequency=1 и self_generation=1 не включаются вместе");
      break;
    case SensorFamily::Analog:
      if (find(assignments, Key::pull_up) && effectiveOutput(assignments, form) != "frequency")
        return fail(ExitCode::BadInput, "pull_up есть только у частотного выхода (output=frequency)");
      [[fallthrough]];
    case SensorFamily::Digital:
      if (limitsTouched(assignments, family)) {
        const auto limits = effectiveLimits(assignments, family, form);
        if (auto* f = std::get_if<Failure>(&limits)) return *f;
      }
      break;
    case SensorFamily::None:
      break;
  }
  return std::nullopt;
}

void applyToForm(std::span<const Assignment> assignments, SensorFamily family, Display& form) {
  // The limits first, while the form still shows the sensor's output type.
  if ((family == SensorFamily::Digital || family == SensorFamily::Analog) &&
      limitsTouched(assignments, family)) {
    const auto limits = effectiveLimits(assignments, family, form);
    if (const auto* l = std::get_if<Limits>(&limits)) {
      form.setText(Field::minimum, QString::number(l->min));
      form.setText(Field::maximum, QString::number(l->max));
    }
  }
  for (const Assignment& a : assignments) {
    switch (a.key) {
      case Key::address: form.setText(Field::address, a.value); break;
      case Key::filter: form.setText(Field::filterLevel, formTextOf(kFilterWords, a.value)); break;
      case Key::range: form.setNumber(Field::range, a.value == "4095" ? 1 : 0); break;
      case Key::thermal: form.setNumber(Field::thermalCompensation, a.value.toInt()); break;
      case Key::frequency: form.setNumber(Field::frequencyOutput, a.value.toInt()); break;
      case Key::self_generation: form.setNumber(Field::selfGeneration, a.value.toInt()); break;
      case Key::min:
      case Key::max: break;  // with the pair above
      case Key::generation:
        form.setText(Field::generationMode, formTextOf(kGenerationWords, a.value));
        break;
      case Key::interval: form.setText(Field::generationInterval, a.value); break;
      case Key::speed: form.setNumber(Field::lineSpeed, a.value.toInt()); break;
      case Key::output: form.setText(Field::outputType, formTextOf(kOutputWords, a.value)); break;
      case Key::pull_up: form.setNumber(Field::pullUp, a.value.toInt()); break;
    }
  }
}

std::vector<Key> keysOf(SensorFamily family) {
  std::vector<Key> keys;
  for (const KeyRule& s : keyRules())
    if (belongs(s, family)) keys.push_back(s.key);
  return keys;
}

std::string_view keyName(Key key) { return ruleOf(key).name; }

Value readKey(Key key, Display& form) {
  auto word = [&](std::span<const Word> words, Field field) -> Value {
    const Word* w = wordByFormText(words, form.text(field));
    return w ? Value(QString::fromLatin1(w->word)) : Value(Null{});
  };
  auto number = [&](Field field) -> Value {
    bool ok = false;
    const QString text = form.text(field).trimmed();
    const double v = text.toDouble(&ok);
    if (!ok) return Null{};
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
  };
  switch (key) {
    case Key::address: return number(Field::address);
    case Key::filter: return word(kFilterWords, Field::filterLevel);
    case Key::range: return form.number(Field::range) == 1 ? 4095LL : 1023LL;
    case Key::thermal: return form.number(Field::thermalCompensation) == 1;
    case Key::frequency: return form.number(Field::frequencyOutput) == 1;
    case Key::self_generation: return form.number(Field::selfGeneration) == 1;
    case Key::min: return number(Field::minimum);
    case Key::max: return number(Field::maximum);
    case Key::generation: return word(kGenerationWords, Field::generationMode);
    case Key::interval: return number(Field::generationInterval);
    case Key::speed: return static_cast<long long>(form.number(Field::lineSpeed));
    case Key::output: return word(kOutputWords, Field::outputType);
    case Key::pull_up: return form.number(Field::pullUp) == 1;
  }
  return Null{};
}

bool formHolds(const Assignment& assignment, Display& form) {
  const Value held = readKey(assignment.key, form);
  switch (ruleOf(assignment.key).kind) {
    case Kind::Flag: return std::holds_alternative<bool>(held) && std::get<bool>(held) == (assignment.value == "1");
    case Kind::Word: return std::holds_alternative<QString>(held) && std::get<QString>(held) == assignment.value;
    case Kind::Number: {
      // Analog limits come back in tenths of the stored steps.
      const double wanted = assignment.value.toDouble();
      if (const auto* n = std::get_if<long long>(&held)) return static_cast<double>(*n) == wanted;
      if (const auto* d = std::get_if<double>(&held)) return std::fabs(*d - wanted) < 0.05;
      return false;
    }
  }
  return false;
}

QString familyName(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return QStringLiteral("addressed");
    case SensorFamily::Digital: return QStringLiteral("digital");
    case SensorFamily::Analog: return QStringLiteral("analog");
    case SensorFamily::None: break;
  }
  return QStringLiteral("none");
}

}  // namespace orv::cli
