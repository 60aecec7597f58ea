/*
 * Saves one family's settings tab as a JSON object with a family key and a fields object, and
 * loads such a file back into the form. Saving turns each rule's field into a boolean, number or
 * text; reading checks the family, refuses unknown or missing keys and yields text values in rule
 * order. Loading judges all of them with judgeSetting and checks minimum below maximum before
 * writing anything to the form, so a refused file changes nothing. The last two functions turn a
 * file error into a translated reason.
 */
#include "calibration/sensor_settings_file.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

#include "calibration/form_numbers.h"
#include "calibration/setting_rules.h"
#include "link/form_texts.h"
#include "protocol/code_tables.h"

namespace orv {
namespace {

// "для цифрового датчика", "подключен цифровой".
QString familyOf(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return tx("SensorSettings", "адресного").text();
    case SensorFamily::Digital: return tx("SensorSettings", "цифрового").text();
    case SensorFamily::Analog: return tx("SensorSettings", "аналогового").text();
    case SensorFamily::None: break;
  }
  return tx("SensorSettings", "неизвестного").text();
}
QString familyName(SensorFamily family) {
  switch (family) {
    case SensorFamily::Addressed: return tx("SensorSettings", "адресный").text();
    case SensorFamily::Digital: return tx("SensorSettings", "цифровой").text();
    case SensorFamily::Analog: return tx("SensorSettings", "аналоговый").text();
    case SensorFamily::None: break;
  }
  return tx("SensorSettings", "неизвестный").text();
}

// Only the three real families are tried, so an absent, unknown or wrongly cased family key gives
// None.
SensorFamily familyOfKey(const QString& key) {
  for (SensorFamily f : {SensorFamily::Addressed, SensorFamily::Digital, SensorFamily::Analog})
    if (familyKey(f) == key) return f;
  return SensorFamily::None;
}

QLatin1String keyOf(const SettingRule& rule) {
  return QLatin1String(rule.key.data(), static_cast<qsizetype>(rule.key.size()));
}

QString captionOf(const SettingRule& rule) {
  return translated("SettingRules", QString::fromUtf8(rule.caption.data(), static_cast<qsizetype>(rule.caption.size())));
}

bool frequencyText(const QString& outputText) { return outputTypeFromText(outputText, false) == OutputType::Frequency; }

// Check boxes become booleans, the ADDRESSED range flag becomes 4095 or 1023 and combo boxes stay
// their shown text.
QJsonValue formValue(Display& ui, const SettingRule& rule, bool frequency, SensorFamily family) {
  switch (rule.kind) {
    case SettingKind::Flag: return ui.number(rule.field) == 1;
    case SettingKind::Range: return static_cast<qint64>(ui.number(rule.field) == 1 ? kWideRange : kNarrowRange);
    case SettingKind::Speed: return ui.number(rule.field);
    case SettingKind::Whole: {
      const QString text = ui.text(rule.field);
      // Digits up to kEntrySaturation / 10 go out as a JSON integer; a saturated overlong entry
      // stays above that bound and is kept as text instead.
      if (auto v = digitsValue(text); v && *v <= kEntrySaturation / 10) return static_cast<qint64>(*v);
      // ANALOG volts as the fill shows them ("20.0", "0.5"): a number, so that the load takes it.
      if (inTenths(family, rule.field, frequency)) {
        // Decimal volts reach here; judged in file mode, which allows one decimal, "0.5" goes out
        // as 0.5, while "0.55" or "20.5" is refused and falls through to text.
        const auto judged = judgeSetting(rule, text, family, frequency, SettingSource::File);
        if (const auto* value = std::get_if<FormSetting>(&judged)) return value->text.toDouble();
      }
      return text;
    }
    case SettingKind::Choice: break;
  }
  return ui.text(rule.field);
}

// A file's value as the text the rules judge; nothing for a value that is no number, flag or text.
std::optional<QString> valueText(const QJsonValue& v) {
  if (v.isBool()) return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
  if (v.isString()) return v.toString();
  if (!v.isDouble()) return std::nullopt;
  const double d = v.toDouble();
  constexpr double kExactWhole = 1e15;  // doubles below it print as plain digits
  // Whole numbers print as plain digits, so 4095.0 gives "4095", which tenthsOf accepts; others
  // take ten significant digits, so 0.5 gives "0.5".
  if (std::fabs(d) < kExactWhole && d == std::floor(d)) return QString::number(static_cast<qint64>(d));
  return QString::number(d, 'g', 10);
}

QString fieldError(const SettingRule& rule, const QString& why) {
  return tx("SensorSettings", "Поле «%1»: %2").text().arg(captionOf(rule), why);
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
  // The output type is read once from the form; it decides whether the ANALOG limits are volts in
  // tenths when formValue writes them.
  const bool frequency = family == SensorFamily::Analog && frequencyText(ui.text(Field::outputType));
  QJsonObject fields;
  for (const SettingRule& rule : settingRules(family)) fields.insert(keyOf(rule), formValue(ui, rule, frequency, family));
  QJsonObject root;
  root.insert(QStringLiteral("family"), familyKey(family));
  root.insert(QStringLiteral("fields"), fields);
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::variant<std::vector<FileSetting>, QString> readSensorSettings(const QByteArray& json, SensorFamily family) {
  QJsonParseError parseError{};
  const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
  if (parseError.error != QJsonParseError::NoError || !doc.isObject())
    return tx("SensorSettings", "Файл не является файлом настроек датчика (JSON)").text();
  const QJsonObject root = doc.object();
  // A missing or non-string family reads as empty text and so as None.
  const SensorFamily fileFamily = familyOfKey(root.value(QStringLiteral("family")).toString());
  if (fileFamily == SensorFamily::None) return tx("SensorSettings", "В файле не указано семейство датчика").text();
  if (fileFamily != family)
    return tx("SensorSettings", "Файл для %1 датчика, а подключен %2").text().arg(familyOf(fileFamily), familyName(family));
  if (!root.value(QStringLiteral("fields")).isObject()) return tx("SensorSettings", "В файле нет полей настроек").text();
  const QJsonObject fields = root.value(QStringLiteral("fields")).toObject();

  const auto rules = settingRules(family);
  // Keys the family lacks are refused before any missing key is looked for, so a misspelt key is
  // reported by its own name.
  for (const QString& key : fields.keys())
    if (std::none_of(rules.begin(), rules.end(), [&](const SettingRule& r) { return key == keyOf(r); }))
      return tx("SensorSettings", "Неизвестное поле «%1»").text().arg(key);
  std::vector<FileSetting> settings;
  // The result follows rule order, not file order, and each entry points into the static rule
  // table, so loadSensorSettings can pair it with the rule at the same index.
  for (const SettingRule& rule : rules) {
    if (!fields.contains(keyOf(rule))) return fieldError(rule, tx("SensorSettings", "нет в файле").text());
    const auto text = valueText(fields.value(keyOf(rule)));
    // Null, arrays and nested objects have no text and are refused here.
    if (!text) return fieldError(rule, tx("SensorSettings", "недопустимое значение").text());
    settings.push_back({&rule, *text});
  }
  return settings;
}

QString settingError(const SettingRule& rule, const QString& value, const QString& why) {
  return fieldError(rule, QStringLiteral("«%1»: %2").arg(value, why));
}

std::optional<QString> loadSensorSettings(const QByteArray& json, SensorFamily family, Display& ui) {
  auto read = readSensorSettings(json, family);
  if (const auto* error = std::get_if<QString>(&read)) return *error;
  const auto& settings = std::get<std::vector<FileSetting>>(read);
  const auto rules = settingRules(family);

  // The output decides the ANALOG limits; it comes first in the rules, so it is judged first.
  bool frequency = false;
  std::vector<FormSetting> parsed;
  parsed.reserve(settings.size());
  for (const FileSetting& setting : settings) {
    const SettingRule& rule = *setting.rule;
    // frequency holds the output judged so far; ANALOG puts the output first, so the limits are
    // judged against it, while other families keep it false.
    auto judged = judgeSetting(rule, setting.value, family, frequency, SettingSource::File);
    if (const auto* why = std::get_if<QString>(&judged)) return settingError(rule, setting.value, *why);
    parsed.push_back(std::get<FormSetting>(judged));
    if (rule.field == Field::outputType) frequency = frequencyText(parsed.back().text);
  }
  // parsed lines up with rules because readSensorSettings returns one setting per rule in rule
  // order; a field the family lacks gives empty text.
  auto textOf = [&](Field f) {
    for (std::size_t i = 0; i < rules.size(); ++i)
      if (rules[i].field == f) return parsed[i].text;
    return QString();
  };
  // ADDRESSED has no limits. Comparing as doubles covers volt text: DIGITAL minimum 4094 with
  // maximum 4094 is refused, ANALOG "0.5" below "20" passes.
  if (family != SensorFamily::Addressed && textOf(Field::minimum).toDouble() >= textOf(Field::maximum).toDouble()) {
    const auto minRule =
        std::find_if(rules.begin(), rules.end(), [](const SettingRule& r) { return r.field == Field::minimum; });
    return fieldError(*minRule, tx("SensorSettings", "должно быть меньше максимального").text());
  }

  // Everything is judged before this first write, so a refused file leaves the form as it was.
  for (std::size_t i = 0; i < rules.size(); ++i) putSetting(ui, rules[i], parsed[i]);
  if (family == SensorFamily::Analog) {
    // The hidden pair of the chosen output keeps the limits when the output is switched back.
    ui.setText(frequency ? Field::frequencyMaximum : Field::analogMaximum, textOf(Field::maximum));
    ui.setText(frequency ? Field::frequencyMinimum : Field::analogMinimum, textOf(Field::minimum));
    // The pull-up box and the captions' ranges follow the loaded output type, matching the
    // frequency and volt spans of the rules.
    ui.setShown(Control::pullUpCheck, frequency);
    ui.setLabel(Label::maximumCaption, frequency ? tx("SettingsPage", "Максимальное показание:\n(100 - 2000)").sourceText()
                                                 : tx("SettingsPage", "Максимальное показание:\n(5 - 20)").sourceText());
    ui.setLabel(Label::minimumCaption, frequency ? tx("SettingsPage", "Минимальное показание:\n(30 - 1900)").sourceText()
                                                 : tx("SettingsPage", "Минимальное показание:\n(0 - 15)").sourceText());
  }
  return std::nullopt;
}

// Order matters: a full disk wins over everything, then a path that is a folder, then a permission
// error; otherwise the path's present state decides.
FileProblem fileProblemOf(const QString& path, QFileDevice::FileError error, FileAccess access) {
  if (error == QFileDevice::ResourceError) return FileProblem::DiskFull;
  const QFileInfo info(path);
  if (info.isDir()) return FileProblem::Folder;
  if (error == QFileDevice::PermissionsError) return FileProblem::NoPermission;
  if (access == FileAccess::Read) {
    if (!info.exists()) return FileProblem::Missing;
    return info.isReadable() ? FileProblem::Failed : FileProblem::NoPermission;
  }
  if (info.exists()) return info.isWritable() ? FileProblem::Failed : FileProblem::NoPermission;
  // A new file: its folder must be there and take it.
  const QFileInfo folder(info.absolutePath());
  // Saving into a folder that does not exist, as a/b.json with no folder a, gives Missing.
  if (!folder.isDir()) return FileProblem::Missing;
  return folder.isWritable() ? FileProblem::Failed : FileProblem::NoPermission;
}

QString fileProblemText(FileProblem problem) {
  switch (problem) {
    case FileProblem::Missing: return tx("SensorSettingsFile", "нет такого файла или папки");
    case FileProblem::Folder: return tx("SensorSettingsFile", "это папка, а не файл");
    case FileProblem::NoPermission: return tx("SensorSettingsFile", "нет прав доступа");
    case FileProblem::DiskFull: return tx("SensorSettingsFile", "диск заполнен");
    case FileProblem::Failed: return tx("SensorSettingsFile", "ошибка чтения или записи");
  }
  return {};
}

}  // namespace orv
