/*
 * Holds the spans of the Whole settings and the lookups and checks built on the rule tables.
 * judgeSetting turns one text value into what the form stores, by kind: flags, the two range
 * codes, line speeds, choice words or box texts, and numbers within the family's span; putSetting
 * then writes it. Numbers are counted in tenths so one-decimal ANALOG volts and whole numbers
 * share a single span check.
 */
#include "calibration/setting_rules.h"

#include <QStringList>

#include "protocol/code_tables.h"

namespace orv {
namespace {

struct FamilySpan {
  SensorFamily family;
  Field field;
  bool frequencyOutput;  // ANALOG limits only
  WholeSpan span;
};

// Whole fields with no row get {0, 0} from wholeSpan; the ANALOG limits have one row per output
// type, told apart by frequencyOutput.
constexpr std::array<FamilySpan, 9> kSpans{{
    {SensorFamily::Addressed, Field::address, false, {1, 255}},
    {SensorFamily::Digital, Field::address, false, {1, 255}},
    {SensorFamily::Digital, Field::maximum, false, {1, 4095}},
    {SensorFamily::Digital, Field::minimum, false, {0, 4094}},
    {SensorFamily::Digital, Field::generationInterval, false, {1, 255}},
    {SensorFamily::Analog, Field::maximum, false, {5, 20}},
    {SensorFamily::Analog, Field::minimum, false, {0, 15}},
    {SensorFamily::Analog, Field::maximum, true, {100, 2000}},
    {SensorFamily::Analog, Field::minimum, true, {30, 1900}},
}};

constexpr int kMostDigits = 9;  // beyond every span, and within a 64-bit number

bool frequencyMatters(SensorFamily family, Field field) {
  return family == SensorFamily::Analog && (field == Field::maximum || field == Field::minimum);
}

// A number entry as tenths: digits, and with `tenths` one decimal after a point.
std::optional<std::int64_t> tenthsOf(const QString& text, bool tenths) {
  const qsizetype point = text.indexOf(u'.');
  const QString whole = point < 0 ? text : text.left(point);
  const QString fraction = point < 0 ? QString() : text.mid(point + 1);
  if (whole.isEmpty() || whole.size() > kMostDigits) return std::nullopt;
  if (point >= 0 && (!tenths || fraction.size() != 1)) return std::nullopt;
  for (const QChar c : whole + fraction)
    if (c < u'0' || c > u'9') return std::nullopt;
  return whole.toLongLong() * 10 + (fraction.isEmpty() ? 0 : fraction.toInt());
}

// Case-insensitive, so "TRUE" and "On" count.
std::optional<bool> flagOf(const QString& text) {
  const QString t = text.toLower();
  if (t == "1" || t == "true" || t == "on" || t == "yes") return true;
  if (t == "0" || t == "false" || t == "off" || t == "no") return false;
  return std::nullopt;
}

QString utf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString whose(SensorFamily family, Field field, bool frequencyOutput) {
  switch (family) {
    case SensorFamily::Addressed: return tx("SettingRules", "для адресного датчика").text();
    case SensorFamily::Digital: return tx("SettingRules", "для цифрового датчика").text();
    case SensorFamily::Analog:
      if (!frequencyMatters(family, field)) return tx("SettingRules", "для аналогового датчика").text();
      return frequencyOutput ? tx("SettingRules", "для аналогового датчика с частотным выходом").text()
                             : tx("SettingRules", "для аналогового датчика с аналоговым выходом").text();
    case SensorFamily::None: break;
  }
  return tx("SettingRules", "для неизвестного датчика").text();
}

}  // namespace

std::span<const SettingRule> settingRules(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return kAddressedRules;
    case SensorFamily::Digital: return kDigitalRules;
    case SensorFamily::Analog: return kAnalogRules;
    case SensorFamily::None: break;
  }
  return {};
}

// The first rule in table order whose key or, where it has one, alias equals the name.
const SettingRule* findSettingRule(SensorFamily family, QStringView name) {
  for (const SettingRule& rule : settingRules(family))
    if (name == QLatin1String(rule.key.data(), static_cast<qsizetype>(rule.key.size())) ||
        (!rule.alias.empty() && name == QLatin1String(rule.alias.data(), static_cast<qsizetype>(rule.alias.size()))))
      return &rule;
  return nullptr;
}

// Families are tried in order, so a shared key resolves to the first: "address" gives the
// ADDRESSED rule, "max" the DIGITAL one.
const SettingRule* findAnySettingRule(QStringView name) {
  for (SensorFamily family : {SensorFamily::Addressed, SensorFamily::Digital, SensorFamily::Analog})
    if (const SettingRule* rule = findSettingRule(family, name)) return rule;
  return nullptr;
}

std::string_view shortName(const SettingRule& rule) { return rule.alias.empty() ? rule.key : rule.alias; }

// The output type only narrows the lookup for the ANALOG limits; for every other field it is
// ignored. ANALOG maximum on frequency output gives {100, 2000}.
WholeSpan wholeSpan(SensorFamily family, Field field, bool frequencyOutput) {
  const bool byOutput = frequencyMatters(family, field);
  for (const FamilySpan& s : kSpans)
    if (s.family == family && s.field == field && (!byOutput || s.frequencyOutput == frequencyOutput))
      return s.span;
  return {0, 0};
}

bool inTenths(SensorFamily family, Field field, bool frequencyOutput) {
  return frequencyMatters(family, field) && !frequencyOutput;
}

QString spanText(SensorFamily family, Field field, bool frequencyOutput) {
  const WholeSpan span = wholeSpan(family, field, frequencyOutput);
  return tx("SettingRules", "от %1 до %2 %3").text().arg(span.low).arg(span.high).arg(whose(family, field, frequencyOutput));
}

// Whole has no list; its message comes from spanText instead.
QString choicesText(const SettingRule& rule, SettingSource source) {
  switch (rule.kind) {
    case SettingKind::Flag: return tx("SettingRules", "0 или 1").text();
    case SettingKind::Range: return tx("SettingRules", "1023 или 4095").text();
    case SettingKind::Speed: return tx("SettingRules", "9600, 19200, 38400, 57600 или 115200").text();
    case SettingKind::Choice: {
      QStringList words;
      for (const SettingChoice& c : rule.choices)
        words << utf8(source == SettingSource::File ? c.formText : c.word);
      return words.join(u'|');
    }
    case SettingKind::Whole: break;
  }
  return {};
}

std::variant<FormSetting, QString> judgeSetting(const SettingRule& rule, const QString& value,
                                                SensorFamily family, bool frequencyOutput,
                                                SettingSource source) {
  // Built up front for every kind; Whole replaces it with its span message.
  const QString refused = tx("SettingRules", "недопустимое значение (%1)").text().arg(choicesText(rule, source));
  switch (rule.kind) {
    case SettingKind::Flag:
      if (const auto on = flagOf(value)) return FormSetting{{}, *on ? 1 : 0};
      return refused;
    case SettingKind::Range: {
      const auto n = tenthsOf(value, false);
      // Only exactly 4095 or 1023 pass; tenthsOf is asked for no decimals, so "4095.0" and a value
      // that is no number are refused.
      if (n == kWideRange * 10) return FormSetting{{}, 1};
      if (n == kNarrowRange * 10) return FormSetting{{}, 0};
      return refused;
    }
    case SettingKind::Speed: {
      const auto n = tenthsOf(value, false);
      // Back from tenths to whole units; "19200" passes when speedCodeOf knows that speed.
      if (n && speedCodeOf(static_cast<int>(*n / 10))) return FormSetting{{}, static_cast<int>(*n / 10)};
      return refused;
    }
    case SettingKind::Choice:
      // Matches the word or the box text exactly, case included, and always stores the box text,
      // so "medium" and its box text fill the same entry.
      for (const SettingChoice& c : rule.choices)
        if (value == utf8(c.word) || value == utf8(c.formText)) return FormSetting{utf8(c.formText), 0};
      return refused;
    case SettingKind::Whole: {
      // Decimals only from a file and only for ANALOG volts; the command line's volts must be
      // whole.
      const bool decimal = source == SettingSource::File && inTenths(family, rule.field, frequencyOutput);
      const WholeSpan span = wholeSpan(family, rule.field, frequencyOutput);
      const auto n = tenthsOf(value, decimal);
      // Checked in tenths: volts "20.0" give 200, within 50..200, and pass; "20.5" gives 205 and
      // is refused.
      if (n && *n >= span.low * 10 && *n <= span.high * 10) {
        // 200 prints as "20" and 5 as "0.5", so a file's "20.0" is stored as "20".
        if (*n % 10 == 0) return FormSetting{QString::number(*n / 10), 0};
        return FormSetting{QStringLiteral("%1.%2").arg(*n / 10).arg(*n % 10), 0};
      }
      const QString allowed = spanText(family, rule.field, frequencyOutput);
      if (decimal) return tx("SettingRules", "нужно число %1, не больше одного знака после точки").text().arg(allowed);
      return tx("SettingRules", "нужно целое %1").text().arg(allowed);
    }
  }
  return refused;
}

// Whole and Choice fill the text; Flag, Range and Speed set the number.
void putSetting(Display& form, const SettingRule& rule, const FormSetting& value) {
  if (rule.kind == SettingKind::Whole || rule.kind == SettingKind::Choice)
    form.setText(rule.field, value.text);
  else
    form.setNumber(rule.field, value.number);
}

}  // namespace orv
