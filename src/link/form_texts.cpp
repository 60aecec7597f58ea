/*
 * Maps protocol values to combo-box texts and back by linear scans of the header's tables.
 * Text-to-value lookups compare UTF-8. Value-to-text lookups take the first matching row. The
 * output type is read outside its table, because one text there stands for two values.
 */
#include "link/form_texts.h"

namespace orv {
namespace {

QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

template <typename Value, std::size_t N>
std::optional<Value> valueOf(const std::array<TextRow<Value>, N>& table, std::string_view text) {
  for (const auto& row : table)
    if (row.text == text) return row.value;
  return std::nullopt;
}

template <typename Value, std::size_t N>
QString textOf(const std::array<TextRow<Value>, N>& table, Value value) {
  for (const auto& row : table)
    if (row.value == value) return qs(row.text);
  // An empty QString when no row holds the value.
  return {};
}

template <typename Value, std::size_t N>
QStringList entriesOf(const std::array<TextRow<Value>, N>& table) {
  QStringList entries;
  for (const auto& row : table)
    if (!entries.contains(qs(row.text))) entries << qs(row.text);
  return entries;
}

}  // namespace

std::optional<FilterLevel> filterLevelFromText(std::string_view text) {
  return valueOf(kFilterLevelTexts, text);
}
std::optional<FilterLevel> filterLevelFromText(const QString& text) {
  // The temporary UTF-8 string lives until the end of this statement, which outlasts the lookup.
  return filterLevelFromText(std::string_view(text.toStdString()));
}
QString filterLevelText(FilterLevel level) { return textOf(kFilterLevelTexts, level); }

std::optional<GenerationMode> generationModeFromText(const QString& text) {
  return valueOf(kGenerationModeTexts, std::string_view(text.toStdString()));
}
QString generationModeText(GenerationMode mode) { return textOf(kGenerationModeTexts, mode); }

std::optional<OutputType> outputTypeFromText(const QString& text, bool pullUp) {
  const std::string utf8 = text.toStdString();
  if (utf8 == kAnalogOutputText) return OutputType::Analog;
  // Both frequency types share this text; pullUp and frequencyOutput choose between them.
  if (utf8 == kFrequencyOutputText) return frequencyOutput(pullUp);
  return std::nullopt;
}
QString outputTypeText(OutputType type) { return textOf(kOutputTypeTexts, type); }

QStringList filterLevelEntries() { return entriesOf(kFilterLevelTexts); }
QStringList generationModeEntries() { return entriesOf(kGenerationModeTexts); }
QStringList outputTypeEntries() { return entriesOf(kOutputTypeTexts); }

}  // namespace orv
