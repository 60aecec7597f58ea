#pragma once
// The one table of a sensor's settings: which family has which setting, its key (the same in the
// settings file and on the command line), what values it takes and the range of each number for
// the family and output type at hand. The window's file load, the settings file save and
// orvanta-cli's `set` all judge values here, so their checks cannot drift apart.
//
// Thread rule: constant data and pure functions; any thread.

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "link/display.h"
#include "link/sensor_family.h"
#include "texts/ui_text.h"

namespace orv {

enum class SettingKind {
  Whole,   // a number entry within the span of the family and output type
  Flag,    // a check box: 1 or 0
  Range,   // the ADDRESSED reading range: 4095 or 1023
  Speed,   // the DIGITAL line speed
  Choice,  // a combo box: an English word on the command line, the box's text in the file
};

struct SettingChoice {
  std::string_view word;      // command line
  std::string_view formText;  // the combo box's entry, UTF-8
};

struct SettingRule {
  std::string_view key;      // settings file and command line
  std::string_view alias;    // the command line's short name, or empty
  Field field;
  SettingKind kind;
  std::string_view caption;  // as the settings tab names it, UTF-8, untranslated ("SettingRules")
  std::span<const SettingChoice> choices = {};
};

inline constexpr std::array<SettingChoice, 4> kFilterChoices{{
    {"off", tx("Form", "Отключена").source}, {"low", tx("Form", "Минимальная").source}, {"medium", tx("Form", "Средняя").source}, {"high", tx("Form", "Максимальная").source}}};
inline constexpr std::array<SettingChoice, 3> kGenerationChoices{{
    {"none", tx("Form", "Нет").source}, {"binary", tx("Form", "Бинарная").source}, {"symbolic", tx("Form", "Символьная").source}}};
inline constexpr std::array<SettingChoice, 2> kOutputChoices{{{"analog", tx("Form", "Аналоговый").source}, {"frequency", tx("Form", "Частотный").source}}};

inline constexpr std::array<SettingRule, 6> kAddressedRules{{
    {"address", "", Field::address, SettingKind::Whole, tx("SettingRules", "Сетевой адрес").source},
    {"range", "", Field::range, SettingKind::Range, tx("SettingRules", "Диапазон показаний").source},
    {"thermal", "", Field::thermalCompensation, SettingKind::Flag, tx("SettingRules", "термокомпенсация").source},
    {"frequency", "", Field::frequencyOutput, SettingKind::Flag, tx("SettingRules", "частотный").source},
    {"self_generation", "", Field::selfGeneration, SettingKind::Flag, tx("SettingRules", "Режим самостоятельной генерации данных").source},
    {"filter", "", Field::filterLevel, SettingKind::Choice, tx("SettingRules", "Фильтрация").source, kFilterChoices},
}};

inline constexpr std::array<SettingRule, 7> kDigitalRules{{
    {"address", "", Field::address, SettingKind::Whole, tx("SettingRules", "Сетевой адрес").source},
    {"maximum", "max", Field::maximum, SettingKind::Whole, tx("SettingRules", "Максимальное показание").source},
    {"minimum", "min", Field::minimum, SettingKind::Whole, tx("SettingRules", "Минимальное показание").source},
    {"generation", "", Field::generationMode, SettingKind::Choice, tx("SettingRules", "Режим генерации данных").source, kGenerationChoices},
    {"interval", "", Field::generationInterval, SettingKind::Whole, tx("SettingRules", "Интервал генерации данных").source},
    {"filter", "", Field::filterLevel, SettingKind::Choice, tx("SettingRules", "Фильтрация").source, kFilterChoices},
    {"speed", "", Field::lineSpeed, SettingKind::Speed, tx("SettingRules", "Скорость COM").source},
}};

// The output comes first: it decides the span of the limits.
inline constexpr std::array<SettingRule, 5> kAnalogRules{{
    {"output", "", Field::outputType, SettingKind::Choice, tx("SettingRules", "Тип выходного сигнала").source, kOutputChoices},
    {"maximum", "max", Field::maximum, SettingKind::Whole, tx("SettingRules", "Максимальное показание").source},
    {"minimum", "min", Field::minimum, SettingKind::Whole, tx("SettingRules", "Минимальное показание").source},
    {"pull_up", "", Field::pullUp, SettingKind::Flag, tx("SettingRules", "Резистор подтяжки").source},
    {"filter", "", Field::filterLevel, SettingKind::Choice, tx("SettingRules", "Фильтрация").source, kFilterChoices},
}};

// The family's settings in file order; none for NONE.
std::span<const SettingRule> settingRules(SensorFamily family);
// By key or alias; nullptr when the family has no such setting.
const SettingRule* findSettingRule(SensorFamily family, QStringView name);
// By key or alias in any family (the command line's keys before the sensor is known).
const SettingRule* findAnySettingRule(QStringView name);
// The name the command line prints: the alias where there is one.
std::string_view shortName(const SettingRule& rule);

struct WholeSpan {
  std::int64_t low, high;
  bool contains(std::int64_t n) const { return n >= low && n <= high; }
};

// The two ADDRESSED reading ranges (form range 1 and 0).
inline constexpr std::int64_t kWideRange = 4095, kNarrowRange = 1023;

// The numbers a Whole setting takes: the family's, and for the ANALOG limits the output type's
// (volts 0..15 and 5..20, hertz 30..1900 and 100..2000).
WholeSpan wholeSpan(SensorFamily family, Field field, bool frequencyOutput);
// Whether the ANALOG output limits are volts, shown and stored in tenths ("20.0", 0.5).
bool inTenths(SensorFamily family, Field field, bool frequencyOutput);
// "от 5 до 20 для аналогового датчика с аналоговым выходом": the span and whose it is.
QString spanText(SensorFamily family, Field field, bool frequencyOutput);

// Where a value comes from. The file holds what the form showed: the box's texts, and ANALOG volts
// with one decimal. The command line gives words, and the write takes whole volts only.
enum class SettingSource { CommandLine, File };

// The accepted values of a setting that is not Whole: "0 или 1", "off|low|medium|high".
QString choicesText(const SettingRule& rule, SettingSource source);

// A value of a setting as the form holds it: number for Flag, Range (1: 4095) and Speed, text
// for Whole and Choice (the box's entry).
struct FormSetting {
  QString text;
  int number = 0;
};

// Judges one value given as text (a file's number or flag as its text): a Choice by its word or
// its box's text, a Flag as 0/1/true/false/on/off/yes/no, a number in the span of the family and
// output type. The error is Russian and names what is accepted ("нужно целое от 5 до 20 для
// аналогового датчика с аналоговым выходом").
std::variant<FormSetting, QString> judgeSetting(const SettingRule& rule, const QString& value,
                                                SensorFamily family, bool frequencyOutput,
                                                SettingSource source);

// The value as the form shows it after judgeSetting: puts the text or the number.
void putSetting(Display& form, const SettingRule& rule, const FormSetting& value);

}  // namespace orv
