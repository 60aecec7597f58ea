/*
 * Turns `KEY=VALUE` arguments and settings-file entries into Assignments, checks them against the
 * shared setting rules, writes them into the form and reads the form back. The calls follow the
 * order runSet uses. parseAssignments runs before any sensor is known, so it checks only what
 * holds for every family. fileAssignments and mergeAssignments add the file's entries, and the
 * command line wins on a shared key. checkForFamily then judges everything against the found
 * family and output type. After that, applyToForm fills the form, and readKey and formHolds
 * compare the refilled form with what was asked. Values travel in one canonical text form: digits,
 * "0"/"1" for flags, or a choice's English word.
 */
#include "cli/setting_keys.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calibration/setting_rules.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// Each command-line key is a setting of the shared table, found by its file key; `min` and `max`
// are the table's aliases of `minimum` and `maximum`.
struct KeyBinding {
  Key key;
  std::string_view settingKey;
};

// settingKeyOf indexes this array by the Key's numeric value, so each entry must sit at the
// position equal to its enumerator's value.
constexpr std::array<KeyBinding, 13> kKeys{{
    {Key::address, "address"},   {Key::filter, "filter"},
    {Key::range, "range"},       {Key::thermal, "thermal"},
    {Key::frequency, "frequency"}, {Key::self_generation, "self_generation"},
    {Key::min, "minimum"},       {Key::max, "maximum"},
    {Key::generation, "generation"}, {Key::interval, "interval"},
    {Key::speed, "speed"},       {Key::output, "output"},
    {Key::pull_up, "pull_up"},
}};

// Keys and choice words are decoded as Latin-1, while form texts (which may be non-ASCII) are
// decoded as UTF-8 below.
QString latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::string_view settingKeyOf(Key key) { return kKeys[static_cast<std::size_t>(key)].settingKey; }

// The rule of the key in the family; nullptr when the family has no such setting.
const SettingRule* ruleIn(Key key, SensorFamily family) { return findSettingRule(family, latin1(settingKeyOf(key))); }
// The rule in the first family that has the key: kind, name and choices are the same in all.
const SettingRule& anyRule(Key key) { return *findAnySettingRule(latin1(settingKeyOf(key))); }

// A reverse lookup from a table rule to its command-line key. A table setting with no binding here
// gives nullopt, and parseAssignments reports it as an unknown key.
std::optional<Key> keyOfRule(const SettingRule& rule) {
  for (const KeyBinding& b : kKeys)
    if (b.settingKey == rule.key) return b.key;
  return std::nullopt;
}

bool belongs(Key key, SensorFamily family) { return ruleIn(key, family) != nullptr; }

QString nameOf(Key key) { return latin1(shortName(anyRule(key))); }

const SettingChoice* choiceByWord(const SettingRule& rule, const QString& word) {
  for (const SettingChoice& c : rule.choices)
    if (word == latin1(c.word)) return &c;
  return nullptr;
}

const SettingChoice* choiceByFormText(const SettingRule& rule, const QString& text) {
  for (const SettingChoice& c : rule.choices)
    if (text == utf8(c.formText)) return &c;
  return nullptr;
}

// `word` must already be one of the rule's choice words, as canonicalValue and canonicalOf
// produce; a null choice is dereferenced.
QString formTextOf(Key key, const QString& word) { return utf8(choiceByWord(anyRule(key), word)->formText); }

// A form number such as "4.0" (the analog output limits are shown in tenths) as a whole number.
std::optional<long long> wholeFormNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  // "4.0" gives 4, while "4.5" or "abc" give nullopt. The 1e9 bound keeps the cast to long long in
  // range.
  if (!ok || v != std::floor(v) || std::fabs(v) > 1e9) return std::nullopt;
  return static_cast<long long>(v);
}

// Every (family, output) that has the key, for the checks made before the sensor is known.
struct Holder {
  SensorFamily family;
  bool frequencyOutput;
};

// Analog Whole keys appear twice, once per output type, because their spans depend on the output.
// For example, min on an analog sensor yields {Analog,false} and {Analog,true} after the digital
// entries.
std::vector<Holder> holdersOf(Key key) {
  std::vector<Holder> out;
  for (SensorFamily family : {SensorFamily::Addressed, SensorFamily::Digital, SensorFamily::Analog})
    if (const SettingRule* rule = ruleIn(key, family)) {
      out.push_back({family, false});
      if (rule->kind == SettingKind::Whole && family == SensorFamily::Analog) out.push_back({family, true});
    }
  return out;
}

// A judged value as the rest of this file keeps it: digits, "0"/"1" for flags, the English word.
QString canonicalOf(const SettingRule& rule, const FormSetting& setting) {
  switch (rule.kind) {
    case SettingKind::Flag:
    case SettingKind::Speed: return QString::number(setting.number);
    // Range is stored as a 0/1 box; 1 becomes "4095" and anything else becomes "1023", the inverse
    // of applyToForm's mapping.
    case SettingKind::Range: return setting.number == 1 ? QStringLiteral("4095") : QStringLiteral("1023");
    // Maps the judged form text back to its English word; the judged text must be one of the
    // rule's choices.
    case SettingKind::Choice: return latin1(choiceByFormText(rule, setting.text)->word);
    case SettingKind::Whole: break;
  }
  return setting.text;
}

// Whole keys are judged fully only when every family and output share one span. Otherwise only "is
// a number" is checked here, and checkForFamily judges the span later. Every other kind is judged
// with no family.
std::variant<QString, Failure> canonicalValue(Key key, const QString& value) {
  const SettingRule& rule = anyRule(key);
  const auto refuse = [&](const QString& why) {
    return fail(ExitCode::BadInput, QStringLiteral("%1=%2: %3").arg(nameOf(key), value, why));
  };
  if (rule.kind == SettingKind::Whole) {
    // A span that is the same for every sensor is checked now; the others once the family and the
    // output are known, so that the refusal names the sensor's own.
    const auto holders = holdersOf(key);
    // front() assumes the key belongs to at least one family.
    const WholeSpan first = wholeSpan(holders.front().family, rule.field, holders.front().frequencyOutput);
    const bool oneSpan = std::all_of(holders.begin(), holders.end(), [&](const Holder& h) {
      const WholeSpan s = wholeSpan(h.family, rule.field, h.frequencyOutput);
      return s.low == first.low && s.high == first.high;
    });
    if (oneSpan) {
      const auto judged = judgeSetting(rule, value, holders.front().family, false, SettingSource::CommandLine);
      if (const auto* setting = std::get_if<FormSetting>(&judged)) return setting->text;
      return refuse(tx("Cli", "нужно целое от %1 до %2").text().arg(first.low).arg(first.high));
    }
    bool number = false;
    (void)value.toDouble(&number);
    if (!number) return refuse(tx("Cli", "нужно число").text());
    // Returned as typed, so "5.5" passes here and is refused or accepted by checkForFamily's Whole
    // loop once the family is known.
    return value;
  }
  const auto judged = judgeSetting(rule, value, SensorFamily::None, false, SettingSource::CommandLine);
  if (const auto* why = std::get_if<QString>(&judged)) return refuse(*why);
  return canonicalOf(rule, std::get<FormSetting>(judged));
}

// Returns the first match; parseAssignments refuses repeated keys, so the command line never holds
// two.
const Assignment* find(std::span<const Assignment> assignments, Key key) {
  for (const Assignment& a : assignments)
    if (a.key == key) return &a;
  return nullptr;
}

// ---- limits of the paged families ----

struct Limits {
  long long min, max;
};

// A typed output wins. Otherwise the form's output box is mapped back to its word, or an empty
// string when the box shows no known choice.
QString effectiveOutput(std::span<const Assignment> assignments, Display& form) {
  if (const Assignment* a = find(assignments, Key::output)) return a->value;
  const SettingChoice* c = choiceByFormText(anyRule(Key::output), form.text(Field::outputType));
  return c ? latin1(c->word) : QString();
}

bool frequencyOutput(std::span<const Assignment> assignments, SensorFamily family, Display& form) {
  return family == SensorFamily::Analog && effectiveOutput(assignments, form) == "frequency";
}

// On analog, a new output type switches which stored limits apply, so limits must be rechecked
// even with neither min nor max typed.
bool limitsTouched(std::span<const Assignment> assignments, SensorFamily family) {
  return find(assignments, Key::min) || find(assignments, Key::max) ||
         (family == SensorFamily::Analog && find(assignments, Key::output));
}

// The pair that will be written: typed values first, else what the sensor holds for the output
// type in use. Both are judged together, as the write takes both or neither.
std::variant<Limits, Failure> effectiveLimits(std::span<const Assignment> assignments,
                                              SensorFamily family, Display& form) {
  // Example: an analog sensor with output=frequency and min=10 typed. max comes from
  // frequencyMaximum; if that shows "4.0" it reads as 4, and after the span checks, 10 >= 4 is
  // refused.
  const bool frequency = frequencyOutput(assignments, family, form);
  Field heldMin = Field::minimum, heldMax = Field::maximum;
  // A new output type brings its own stored limits, as picking it in the window does.
  if (family == SensorFamily::Analog && find(assignments, Key::output)) {
    heldMin = frequency ? Field::frequencyMinimum : Field::analogMinimum;
    heldMax = frequency ? Field::frequencyMaximum : Field::analogMaximum;
  }
  auto pick = [&](Key key, Field held) -> std::variant<long long, Failure> {
    // Typed values are whole numbers by the time this runs, since checkForFamily's Whole loop
    // judges them before calling here.
    if (const Assignment* a = find(assignments, key)) return a->value.toLongLong();
    if (auto v = wholeFormNumber(form.text(held))) return *v;
    return fail(ExitCode::BadInput,
                tx("Cli", "датчик хранит %1=%2, это не целое: укажите min и max вместе").text()
                    .arg(nameOf(key), form.text(held)));
  };
  const auto min = pick(Key::min, heldMin);
  if (auto* f = std::get_if<Failure>(&min)) return *f;
  const auto max = pick(Key::max, heldMax);
  if (auto* f = std::get_if<Failure>(&max)) return *f;
  const Limits limits{std::get<long long>(min), std::get<long long>(max)};

  // The spans are those of the minimum and maximum fields for the chosen output, whichever held
  // field supplied the value.
  const WholeSpan minSpan = wholeSpan(family, Field::minimum, frequency);
  const WholeSpan maxSpan = wholeSpan(family, Field::maximum, frequency);
  auto outside = [](long long v, WholeSpan s) { return v < s.low || v > s.high; };
  if (outside(limits.min, minSpan) || outside(limits.max, maxSpan))
    return fail(ExitCode::BadInput, tx("Cli", "min=%1 max=%2: нужно min %3, max %4").text()
                                        .arg(limits.min)
                                        .arg(limits.max)
                                        .arg(spanText(family, Field::minimum, frequency),
                                             spanText(family, Field::maximum, frequency)));
  // Equal limits are refused too: min=5 max=5 fails.
  if (limits.min >= limits.max)
    return fail(ExitCode::BadInput,
                tx("Cli", "min=%1 max=%2: min должен быть меньше max").text().arg(limits.min).arg(limits.max));
  return limits;
}

// A typed value decides alone; without one, the form's current box value is used.
bool flagOn(std::span<const Assignment> assignments, Key key, Field field, Display& form) {
  if (const Assignment* a = find(assignments, key)) return a->value == "1";
  return form.number(field) == 1;
}

}  // namespace

// Splits at the first '=', so the value may contain more '=' or be empty. eq <= 0 refuses both a
// missing '=' and an empty name such as "=5".
std::variant<std::vector<Assignment>, Failure> parseAssignments(const QStringList& args) {
  std::vector<Assignment> out;
  for (const QString& arg : args) {
    const qsizetype eq = arg.indexOf(u'=');
    if (eq <= 0) return fail(ExitCode::BadInput, tx("Cli", "ожидается КЛЮЧ=ЗНАЧЕНИЕ: %1").text().arg(arg));
    const QString name = arg.left(eq);
    const QString value = arg.mid(eq + 1);
    const SettingRule* rule = findAnySettingRule(name);
    const auto key = rule ? keyOfRule(*rule) : std::nullopt;
    if (!key) return fail(ExitCode::BadInput, tx("Cli", "неизвестный ключ %1").text().arg(name));
    // Duplicates are detected by Key, not by name, so "min=1 minimum=2" is refused as a repeated
    // key.
    if (find(out, *key)) return fail(ExitCode::BadInput, tx("Cli", "ключ %1 указан дважды").text().arg(name));
    auto canonical = canonicalValue(*key, value);
    if (auto* f = std::get_if<Failure>(&canonical)) return *f;
    out.push_back({*key, std::get<QString>(canonical)});
  }
  return out;
}

std::variant<std::vector<Assignment>, Failure> fileAssignments(std::span<const FileSetting> settings,
                                                               SensorFamily family, Display& form) {
  std::vector<Assignment> out;
  for (const FileSetting& setting : settings) {
    const auto key = keyOfRule(*setting.rule);
    // Skips file settings that have no command-line binding.
    if (!key) continue;  // every file key has a command-line key; a new one would be skipped, not guessed
    // Recomputed for every entry from the assignments gathered so far. A pull_up that follows the
    // file's output sees that output, while one before it sees the form's.
    const bool frequency = frequencyOutput(out, family, form);
    // The window saves the hidden pull-up check too; it means nothing with the analog output.
    if (*key == Key::pull_up && !frequency) continue;
    // The file's words are the boxes' texts and its flags true/false: the same rule reads them.
    const auto judged = judgeSetting(*setting.rule, setting.value, family, frequency, SettingSource::File);
    if (const auto* why = std::get_if<QString>(&judged))
      return fail(ExitCode::BadInput, settingError(*setting.rule, setting.value, *why));
    out.push_back({*key, canonicalOf(*setting.rule, std::get<FormSetting>(judged))});
  }
  // Only the analog family gets the pruning below; other families return everything judged.
  if (family != SensorFamily::Analog) return out;
  // What the sensor holds already is left out where the write could not take it again: ANALOG
  // volts in tenths (the write takes whole volts) and, with them, the output they belong to.
  const bool sameOutput = effectiveOutput(out, form) == effectiveOutput({}, form);
  const Assignment* min = find(out, Key::min);
  const Assignment* max = find(out, Key::max);
  auto held = [&](const Assignment& a, Field field) {
    bool ok = false;
    const double v = form.text(field).toDouble(&ok);
    return ok && std::fabs(v - a.value.toDouble()) < 0.05;
  };
  if (sameOutput && !frequencyOutput(out, family, form) && min && max && held(*min, Field::minimum) &&
      held(*max, Field::maximum))
    std::erase_if(out, [](const Assignment& a) { return a.key == Key::min || a.key == Key::max; });
  // An output equal to the held one is dropped in any case; it would be rewritten to no effect.
  if (sameOutput) std::erase_if(out, [](const Assignment& a) { return a.key == Key::output; });
  return out;
}

// The over entry replaces any base entry with the same key and goes to the end. Base {address,
// filter} with over {filter} gives {address, filter from over}.
std::vector<Assignment> mergeAssignments(std::vector<Assignment> base, std::span<const Assignment> over) {
  for (const Assignment& a : over) {
    std::erase_if(base, [&](const Assignment& b) { return b.key == a.key; });
    base.push_back(a);
  }
  return base;
}

// Runs in three stages: every key must exist in the family, every Whole value must fit this
// family's and output's span, then family-wide pair rules apply. The first refusal found is
// returned.
Outcome checkForFamily(std::span<const Assignment> assignments, SensorFamily family, Display& form) {
  for (const Assignment& a : assignments)
    if (!belongs(a.key, family))
      return fail(ExitCode::BadInput,
                  tx("Cli", "у датчика семейства %1 нет настройки %2").text().arg(familyName(family), nameOf(a.key)));
  // Each number against the span of this sensor's family and output type.
  const bool frequency = frequencyOutput(assignments, family, form);
  for (const Assignment& a : assignments) {
    // The first loop guarantees a rule here for every key.
    const SettingRule& rule = *ruleIn(a.key, family);
    if (rule.kind != SettingKind::Whole) continue;
    const auto judged = judgeSetting(rule, a.value, family, frequency, SettingSource::CommandLine);
    if (const auto* why = std::get_if<QString>(&judged))
      return fail(ExitCode::BadInput, QStringLiteral("%1=%2: %3").arg(nameOf(a.key), a.value, *why));
  }

  switch (family) {
    case SensorFamily::Addressed:
      // The sensor cannot generate data on its own in frequency mode; the write would drop one.
      if ((find(assignments, Key::frequency) || find(assignments, Key::self_generation)) &&
          flagOn(assignments, Key::frequency, Field::frequencyOutput, form) &&
          flagOn(assignments, Key::self_generation, Field::selfGeneration, form))
        return fail(ExitCode::BadInput, tx("Cli", "frequency=1 и self_generation=1 не включаются вместе").text());
      break;
    case SensorFamily::Analog:
      if (find(assignments, Key::pull_up) && !frequency)
        return fail(ExitCode::BadInput, tx("Cli", "pull_up есть только у частотного выхода (output=frequency)").text());
      // Analog also needs the limits check below, so it falls through into the digital case.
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

// Expects checkForFamily to have passed. If effectiveLimits fails here anyway, the limits are left
// untouched and the loop still runs.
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
      case Key::filter: form.setText(Field::filterLevel, formTextOf(Key::filter, a.value)); break;
      // "4095" sets the box to 1, and any other canonical value ("1023") sets it to 0.
      case Key::range: form.setNumber(Field::range, a.value == "4095" ? 1 : 0); break;
      case Key::thermal: form.setNumber(Field::thermalCompensation, a.value.toInt()); break;
      case Key::frequency: form.setNumber(Field::frequencyOutput, a.value.toInt()); break;
      case Key::self_generation: form.setNumber(Field::selfGeneration, a.value.toInt()); break;
      case Key::min:
      case Key::max: break;  // with the pair above
      case Key::generation:
        form.setText(Field::generationMode, formTextOf(Key::generation, a.value));
        break;
      case Key::interval: form.setText(Field::generationInterval, a.value); break;
      case Key::speed: form.setNumber(Field::lineSpeed, a.value.toInt()); break;
      case Key::output: form.setText(Field::outputType, formTextOf(Key::output, a.value)); break;
      case Key::pull_up: form.setNumber(Field::pullUp, a.value.toInt()); break;
    }
  }
}

// Keeps kKeys order, which is the field order of Session::settings' record.
std::vector<Key> keysOf(SensorFamily family) {
  std::vector<Key> keys;
  for (const KeyBinding& b : kKeys)
    if (belongs(b.key, family)) keys.push_back(b.key);
  return keys;
}

std::string_view keyName(Key key) { return shortName(anyRule(key)); }

// Returns a bool for flags, a word for choices, and a number for numeric fields. Null means the
// form shows an unknown choice or a non-number.
Value readKey(Key key, Display& form) {
  auto word = [&](Key of, Field field) -> Value {
    const SettingChoice* c = choiceByFormText(anyRule(of), form.text(field));
    return c ? Value(latin1(c->word)) : Value(Null{});
  };
  auto number = [&](Field field) -> Value {
    bool ok = false;
    const QString text = form.text(field).trimmed();
    const double v = text.toDouble(&ok);
    if (!ok) return Null{};
    // Whole values come back as integers and fractional ones as doubles: "4.0" gives 4, "3.5"
    // gives 3.5. The 1e15 bound keeps the cast exact.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
    return v;
  };
  switch (key) {
    case Key::address: return number(Field::address);
    case Key::filter: return word(Key::filter, Field::filterLevel);
    case Key::range: return form.number(Field::range) == 1 ? 4095LL : 1023LL;
    case Key::thermal: return form.number(Field::thermalCompensation) == 1;
    case Key::frequency: return form.number(Field::frequencyOutput) == 1;
    case Key::self_generation: return form.number(Field::selfGeneration) == 1;
    case Key::min: return number(Field::minimum);
    case Key::max: return number(Field::maximum);
    case Key::generation: return word(Key::generation, Field::generationMode);
    case Key::interval: return number(Field::generationInterval);
    case Key::speed: return static_cast<long long>(form.number(Field::lineSpeed));
    case Key::output: return word(Key::output, Field::outputType);
    case Key::pull_up: return form.number(Field::pullUp) == 1;
  }
  return Null{};
}

// Compares the refilled form with what was asked, by kind of setting. For numbers, an integer must
// be exactly equal, while a double may differ by under 0.05. Wanted "4" holds when the form shows
// "4.0" (read as 4) or "3.96".
bool formHolds(const Assignment& assignment, Display& form) {
  const Value held = readKey(assignment.key, form);
  switch (anyRule(assignment.key).kind) {
    case SettingKind::Flag:
      return std::holds_alternative<bool>(held) && std::get<bool>(held) == (assignment.value == "1");
    case SettingKind::Choice:
      return std::holds_alternative<QString>(held) && std::get<QString>(held) == assignment.value;
    case SettingKind::Range:
    case SettingKind::Speed:
    case SettingKind::Whole: {
      // Analog limits come back in tenths of the stored steps.
      const double wanted = assignment.value.toDouble();
      if (const auto* n = std::get_if<long long>(&held)) return static_cast<double>(*n) == wanted;
      if (const auto* d = std::get_if<double>(&held)) return std::fabs(*d - wanted) < 0.05;
      return false;
    }
  }
  return false;
}

// SensorFamily::None, and any value not listed, reads "none".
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
