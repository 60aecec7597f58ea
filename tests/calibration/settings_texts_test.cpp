// What the settings and service forms show for filter level, generation mode and output type, and
// the way back from what the user picked to the value written.

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "link/form_texts.h"

namespace orv {
namespace {

// Builds each QString from the UTF-8 bytes of a literal, so the Cyrillic expectations compare as
// text.
QString u8(const char* s) { return QString::fromUtf8(s); }

TEST(SettingsTexts, FilterLevels) {
  // Each pair is checked both ways: the level gives its text, and the text gives the level back
  // through both the QString and the std::string_view overloads.
  const std::pair<FilterLevel, const char*> cases[] = {
      {FilterLevel::Maximum, "Максимальная"},
      {FilterLevel::Medium, "Средняя"},
      {FilterLevel::Minimum, "Минимальная"},
      {FilterLevel::Off, "Отключена"},
  };
  for (const auto& [level, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(filterLevelText(level), u8(text));
    EXPECT_EQ(filterLevelFromText(u8(text)), level);
    EXPECT_EQ(filterLevelFromText(std::string_view(text)), level);
  }
  // The entries keep this order, from Maximum down to Off.
  EXPECT_EQ(filterLevelEntries(), (QStringList{u8("Максимальная"), u8("Средняя"), u8("Минимальная"),
                                               u8("Отключена")}));
  // Only an exact match parses: another word ending, lower case or an empty text each give no
  // level rather than a near one.
  for (const char* text : {"Максимальный", "максимальная", ""}) {
    EXPECT_FALSE(filterLevelFromText(u8(text)).has_value()) << text;
  }
}

TEST(SettingsTexts, GenerationModes) {
  const std::pair<GenerationMode, const char*> cases[] = {
      {GenerationMode::None, "Нет"},
      {GenerationMode::Binary, "Бинарная"},
      {GenerationMode::Text, "Символьная"},
  };
  for (const auto& [mode, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(generationModeText(mode), u8(text));
    EXPECT_EQ(generationModeFromText(u8(text)), mode);
  }
  EXPECT_EQ(generationModeEntries(), (QStringList{u8("Нет"), u8("Бинарная"), u8("Символьная")}));
  // A text outside the three gives no mode, not a default one.
  EXPECT_FALSE(generationModeFromText(u8("Да")).has_value());
}

TEST(SettingsTexts, OutputTypesTakeThePullUpOnlyForFrequency) {
  struct Case {
    const char* text;
    bool pullUp;
    std::optional<OutputType> type;
  };
  // The pull-up flag changes the result only for the frequency text: analog stays Analog either
  // way, frequency becomes FrequencyPullUp, and an unknown text gives nullopt even with the flag
  // set.
  const Case cases[] = {
      {"Аналоговый", false, OutputType::Analog},
      {"Аналоговый", true, OutputType::Analog},
      {"Частотный", false, OutputType::Frequency},
      {"Частотный", true, OutputType::FrequencyPullUp},
      {"Иной", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.pullUp ? " pull-up" : ""));
    EXPECT_EQ(outputTypeFromText(u8(c.text), c.pullUp), c.type);
    // The reverse text is checked only when a type exists, so Frequency and FrequencyPullUp must
    // both give back the same frequency text.
    if (c.type) {
      EXPECT_EQ(outputTypeText(*c.type), u8(c.text));
    }
  }
  // The two frequency types share one entry.
  EXPECT_EQ(outputTypeEntries(), (QStringList{u8("Аналоговый"), u8("Частотный")}));
}

}  // namespace
}  // namespace orv
