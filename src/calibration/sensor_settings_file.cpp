#include "calibration/sensor_settings_file.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

#include "calibration/form_numbers.h"
#include "link/form_texts.h"
#include "protocol/code_tables.h"

namespace orv {
namespace {

enum class Kind {
  Digits,  // a number entry within lo..hi
  Flag,    // a check box: true or false
  Range,   // the ADDRESSED reading range: 4095 or 1023
  Filter, Generation, Speed, Output,  // a choice of a combo box
};

struct FieldRule {
  const char* key;
  Field field;
  Kind kind;
  const char* caption;  // as the settings tab names it
  std::int64_t lo = 0, hi = 0;
};

constexpr std::int64_t kWideRange = 4095, kNarrowRange = 1023;

const std::vector<FieldRule> kAddressed{
    {"address", Field::address, Kind::Digits, "Сетевой адрес", 1, 255},
    {"range", Field::range, Kind::Range, "Диапазон показаний"},
    {"thermal", Field::thermalCompensation, Kind::Flag, "термокомпенсация"},
    {"frequency", Field::frequencyOutput, Kind::Flag, "частотный"},
    {"self_generation", Field::selfGeneration, Kind::Flag, "Режим самостоятельной генерации данных"},
    {"filter", Field::filterLevel, Kind::Filter, "Фильтрация"},
};

const std::vector<FieldRule> kDigital{
    {"address", Field::address, Kind::Digits, "Сетевой адрес", 1, 255},
    {"maximum", Field::maximum, Kind::Digits, "Максимальное показание", 1, 4095},
    {"minimum", Field::minimum, Kind::Digits, "Минимальное показание", 0, 4094},
    {"generation", Field::generationMode, Kind::Generation, "Режим генерации данных"},
    {"interval", Field::generationInterval, Kind::Digits, "Интервал генерации данных", 1, 255},
    {"filter", Field::filterLevel, Kind::Filter, "Фильтрация"},
    {"speed", Field::lineSpeed, Kind::Speed, "Скорость COM"},
};

// The limits of an ANALOG sensor depend on its output: volts or hertz.
struct AnalogLimits {
  std::int64_t minLo, minHi, maxLo, maxHi;
};
constexpr AnalogLimits kAnalogVolts{0, 15, 5, 20};
constexpr AnalogLimits kAnalogHertz{30, 1900, 100, 2000};

const std::vector<FieldRule> kAnalog{
    {"output", Field::outputType, Kind::Output, "Тип выходного сигнала"},
    {"maximum", Field::maximum, Kind::Digits, "Максимальное показание"},
    {"minimum", Field::minimum, Kind::Digits, "Минимальное показание"},
    {"pull_up", Field::pullUp, Kind::Flag, "Резистор подтяжки"},
    {"filter", Field::filterLevel, Kind::Filter, "Фильтрация"},
};

const std::vector<FieldRule>& rulesOf(SensorFamily family) {
  static const std::vector<FieldRule> none;
  switch (family) {
    case SensorFamily::Addressed: return kAddressed;
    case SensorFamily::Digital: return kDigital;
    case SensorFamily::Analog: return kAnalog;
    case SensorFamily::None: break;
  }
  return none;
}

// "для цифрового датчика", "подключен цифровой".
QString familyOf(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return QStringLiteral("адресного");
    case SensorFamily::Digital: return QStringLiteral("цифрового");
    case SensorFamily::Analog: return QStringLiteral("аналогового");
    case SensorFamily::None: break;
  }
  return QStringLiteral("неизвестного");
}
QString familyName(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return QStringLiteral("адресный");
    case SensorFamily::Digital: return QStringLiteral("цифровой");
    case SensorFamily::Analog: return QStringLiteral("аналоговый");
    case SensorFamily::None: break;
  }
  return QStringLiteral("неизвестный");
}

SensorFamily familyOfKey(const QString& key) {
  for (SensorFamily f : {SensorFamily::Addressed, SensorFamily::Digital, SensorFamily::Analog})
    if (familyKey(f) == key) return f;
  return SensorFamily::None;
}

QJsonValue formValue(Display& ui, const FieldRule& rule) {
  switch (rule.kind) {
    case Kind::Flag: return ui.number(rule.field) == 1;
    case Kind::Range: return static_cast<qint64>(ui.number(rule.field) == 1 ? kWideRange : kNarrowRange);
    case Kind::Speed: return ui.number(rule.field);
    case Kind::Digits: {
      const QString text = ui.text(rule.field);
      if (auto v = digitsValue(text); v && *v <= kEntrySaturation / 10) return static_cast<qint64>(*v);
      return text;
    }
    default: return ui.text(rule.field);
  }
}

// One field read from the file and checked as its control would check it.
struct Parsed {
  const FieldRule* rule;
  QString text;
  int number = 0;
};

QString fieldError(const FieldRule& rule, const QString& why) {
  return QStringLiteral("Поле «%1»: %2").arg(QString::fromUtf8(rule.caption), why);
}

std::optional<QString> parseField(const FieldRule& rule, const QJsonValue& v, const AnalogLimits* analog,
                                  Parsed& out) {
  out.rule = &rule;
  std::int64_t lo = rule.lo, hi = rule.hi;
  if (analog && rule.field == Field::maximum) lo = analog->maxLo, hi = analog->maxHi;
  if (analog && rule.field == Field::minimum) lo = analog->minLo, hi = analog->minHi;
  switch (rule.kind) {
    case Kind::Flag:
      if (!v.isBool()) return fieldError(rule, QStringLiteral("ожидается true или false"));
      out.number = v.toBool() ? 1 : 0;
      return std::nullopt;
    case Kind::Range:
      if (v.toInteger(-1) == kWideRange) out.number = 1;
      else if (v.toInteger(-1) == kNarrowRange) out.number = 0;
      else return fieldError(rule, QStringLiteral("ожидается 4095 или 1023"));
      return std::nullopt;
    case Kind::Speed:
      if (!v.isDouble() || !speedCodeOf(v.toInt(-1)) || v.toInteger(-1) != v.toDouble())
        return fieldError(rule, QStringLiteral("нет такой скорости"));
      out.number = v.toInt();
      return std::nullopt;
    case Kind::Digits: {
      const qint64 n = v.toInteger(-1);
      if (!v.isDouble() || static_cast<double>(n) != v.toDouble())
        return fieldError(rule, QStringLiteral("ожидается целое число"));
      if (n < lo || n > hi)
        return fieldError(rule, QStringLiteral("%1 вне пределов %2–%3").arg(n).arg(lo).arg(hi));
      out.text = QString::number(n);
      return std::nullopt;
    }
    case Kind::Filter:
    case Kind::Generation:
    case Kind::Output: {
      const QString text = v.toString();
      const bool known = rule.kind == Kind::Filter       ? filterLevelFromText(text).has_value()
                         : rule.kind == Kind::Generation ? generationModeFromText(text).has_value()
                                                         : outputTypeFromText(text, false).has_value();
      if (!v.isString() || !known)
        return fieldError(rule, QStringLiteral("нет такого значения «%1»").arg(v.toVariant().toString()));
      out.text = v.toString();
      return std::nullopt;
    }
  }
  return fieldError(rule, QStringLiteral("неизвестный вид поля"));
}

}  // namespace

QString familyKey(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return QStringLiteral("ADDRESSED");
    case SensorFamily::Digital: return QStringLiteral("DIGITAL");
    case SensorFamily::Analog: return QStringLiteral("ANALOG");
    case SensorFamily::None: break;
  }
  return {};
}

QByteArray sensorSettingsJson(Display& ui, SensorFamily family) {
  QJsonObject fields;
  for (const FieldRule& rule : rulesOf(family)) fields.insert(QLatin1String(rule.key), formValue(ui, rule));
  QJsonObject root;
  root.insert(QStringLiteral("family"), familyKey(family));
  root.insert(QStringLiteral("fields"), fields);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<QString> loadSensorSettings(const QByteArray& json, SensorFamily family, Display& ui) {
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject())
    return QStringLiteral("Файл не является файлом настроек датчика (JSON)");
  const QJsonObject root = doc.object();
  const SensorFamily fileFamily = familyOfKey(root.value(QStringLiteral("family")).toString());
  if (fileFamily == SensorFamily::None) return QStringLiteral("В файле не указано семейство датчика");
  if (fileFamily != family)
    return QStringLiteral("Файл для %1 датчика, а подключен %2").arg(familyOf(fileFamily), familyName(family));
  if (!root.value(QStringLiteral("fields")).isObject()) return QStringLiteral("В файле нет полей настроек");
  const QJsonObject fields = root.value(QStringLiteral("fields")).toObject();

  const auto& rules = rulesOf(family);
  for (const QString& key : fields.keys()) {
    const bool known =
        std::any_of(rules.begin(), rules.end(), [&](const FieldRule& r) { return key == QLatin1String(r.key); });
    if (!known) return QStringLiteral("Неизвестное поле «%1»").arg(key);
  }

  // The output decides the ANALOG limits, so it is read first.
  std::optional<AnalogLimits> analog;
  if (family == SensorFamily::Analog) {
    const QString output = fields.value(QStringLiteral("output")).toString();
    analog = outputTypeFromText(output, false) == OutputType::Frequency ? kAnalogHertz : kAnalogVolts;
  }
  std::vector<Parsed> parsed(rules.size());
  for (std::size_t i = 0; i < rules.size(); ++i) {
    const FieldRule& rule = rules[i];
    if (!fields.contains(QLatin1String(rule.key))) return fieldError(rule, QStringLiteral("нет в файле"));
    if (auto error = parseField(rule, fields.value(QLatin1String(rule.key)), analog ? &*analog : nullptr, parsed[i]))
      return error;
  }
  auto textOf = [&](Field f) {
    for (const Parsed& p : parsed)
      if (p.rule->field == f) return p.text;
    return QString();
  };
  if (family != SensorFamily::Addressed && textOf(Field::minimum).toLongLong() >= textOf(Field::maximum).toLongLong()) {
    const auto& minRule =
        *std::find_if(rules.begin(), rules.end(), [](const FieldRule& r) { return r.field == Field::minimum; });
    return fieldError(minRule, QStringLiteral("должно быть меньше максимального"));
  }

  for (const Parsed& p : parsed) {
    if (p.rule->kind == Kind::Flag || p.rule->kind == Kind::Range || p.rule->kind == Kind::Speed)
      ui.setNumber(p.rule->field, p.number);
    else
      ui.setText(p.rule->field, p.text);
  }
  if (family == SensorFamily::Analog) {
    // The hidden pair of the chosen output keeps the limits when the output is switched back.
    const bool hertz = analog->maxHi == kAnalogHertz.maxHi;
    ui.setText(hertz ? Field::frequencyMaximum : Field::analogMaximum, textOf(Field::maximum));
    ui.setText(hertz ? Field::frequencyMinimum : Field::analogMinimum, textOf(Field::minimum));
    ui.setShown(Control::pullUpCheck, hertz);
    ui.setLabel(Label::maximumCaption, hertz ? QStringLiteral("Максимальное показание:\n(100 - 2000)")
                                       : QStringLiteral("Максимальное показание:\n(5 - 20)"));
    ui.setLabel(Label::minimumCaption, hertz ? QStringLiteral("Минимальное показание:\n(30 - 1900)")
                                       : QStringLiteral("Минимальное показание:\n(0 - 15)"));
  }
  return std::nullopt;
}

}  // namespace orv
