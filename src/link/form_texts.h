#pragma once
// What the form's combo boxes show for the protocol's values, one table each, in the order the
// boxes list them. The link, calibration and service layers read these boxes through Display as
// text, so the tables live here, below them and free of widgets; the tab pages fill their boxes
// from the same tables. The texts are the untranslated ones (files and --json keep them); the
// boxes show them translated (kEntryContext).

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

#include "protocol/code_tables.h"
#include "protocol/mode_filter.h"
#include "texts/ui_text.h"

namespace orv {

template <typename Value>
struct TextRow {
  Value value;
  std::string_view text;  // UTF-8
};

inline constexpr std::array<TextRow<FilterLevel>, 4> kFilterLevelTexts{{
    {FilterLevel::Maximum, tx("Form", "Максимальная").source},
    {FilterLevel::Medium, tx("Form", "Средняя").source},
    {FilterLevel::Minimum, tx("Form", "Минимальная").source},
    {FilterLevel::Off, tx("Form", "Отключена").source},
}};

inline constexpr std::array<TextRow<GenerationMode>, 3> kGenerationModeTexts{{
    {GenerationMode::None, tx("Form", "Нет").source},
    {GenerationMode::Binary, tx("Form", "Бинарная").source},
    {GenerationMode::Text, tx("Form", "Символьная").source},
}};

// The box offers the two texts; the pull-up check tells the two frequency types apart.
inline constexpr std::string_view kAnalogOutputText = tx("Form", "Аналоговый").source;
inline constexpr std::string_view kFrequencyOutputText = tx("Form", "Частотный").source;

inline constexpr std::array<TextRow<OutputType>, 3> kOutputTypeTexts{{
    {OutputType::Analog, kAnalogOutputText},
    {OutputType::Frequency, kFrequencyOutputText},
    {OutputType::FrequencyPullUp, kFrequencyOutputText},
}};

// nullopt for a text that is no entry of the box.
std::optional<FilterLevel> filterLevelFromText(std::string_view text);
std::optional<FilterLevel> filterLevelFromText(const QString& text);
QString filterLevelText(FilterLevel level);

std::optional<GenerationMode> generationModeFromText(const QString& text);
QString generationModeText(GenerationMode mode);

// pullUp counts for the frequency output only.
std::optional<OutputType> outputTypeFromText(const QString& text, bool pullUp);
QString outputTypeText(OutputType type);

// The entries of each box, each text once.
QStringList filterLevelEntries();
QStringList generationModeEntries();
QStringList outputTypeEntries();

}  // namespace orv
