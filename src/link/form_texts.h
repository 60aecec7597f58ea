#pragma once
// What the form's combo boxes show for the protocol's values, one table each, in the order the
// boxes list them. The link, calibration and service layers read these boxes through Display as
// text, so the tables live here, below them and free of widgets; the tab pages fill their boxes
// from the same tables.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>

#include "protocol/code_tables.h"
#include "protocol/mode_filter.h"

namespace orv {

template <typename Value>
struct TextRow {
  Value value;
  std::string_view text;  // UTF-8
};

inline constexpr std::array<TextRow<FilterLevel>, 4> kFilterLevelTexts{{
    {FilterLevel::Maximum, "Максимальная"},
    {FilterLevel::Medium, "Средняя"},
    {FilterLevel::Minimum, "Минимальная"},
    {FilterLevel::Off, "Отключена"},
}};

inline constexpr std::array<TextRow<GenerationMode>, 3> kGenerationModeTexts{{
    {GenerationMode::None, "Нет"},
    {GenerationMode::Binary, "Бинарная"},
    {GenerationMode::Text, "Символьная"},
}};

// The box offers the two texts; the pull-up check tells the two frequency types apart.
inline constexpr std::string_view kAnalogOutputText = "Аналоговый";
inline constexpr std::string_view kFrequencyOutputText = "Частотный";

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
