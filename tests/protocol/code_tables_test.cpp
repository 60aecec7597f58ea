// Code tables between page bytes and form values.

#include <gtest/gtest.h>

#include "protocol/code_tables.h"

namespace orv {
namespace {

TEST(CodeTables, FilterLevelsTextCodeAndLevel) {
  struct Case {
    FilterLevel level;
    std::string_view text;
    std::uint8_t code;
  };
  const Case cases[] = {
      {FilterLevel::Maximum, "Максимальная", 30},
      {FilterLevel::Medium, "Средняя", 20},
      {FilterLevel::Minimum, "Минимальная", 10},
      {FilterLevel::Off, "Отключена", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(filterLevelFromText(c.text), c.level);
    EXPECT_EQ(filterLevelText(c.level), c.text);
    EXPECT_EQ(filterCodeOf(c.level), c.code);
    EXPECT_EQ(filterLevelOfCode(c.code), c.level);
  }
  EXPECT_FALSE(filterLevelOfCode(15).has_value());
  EXPECT_FALSE(filterLevelOfCode(0x0F).has_value());  // a FilterByte nibble is not a code
  EXPECT_FALSE(filterLevelFromText("Максимальный").has_value());
  EXPECT_FALSE(filterLevelFromText("").has_value());
}

TEST(CodeTables, LinkSpeeds) {
  const std::pair<std::uint8_t, int> cases[] = {
      {5, 9600}, {7, 19200}, {8, 38400}, {9, 57600}, {10, 115200}};
  for (const auto& [code, baud] : cases) {
    EXPECT_EQ(speedOfCode(code), baud);
    EXPECT_EQ(speedCodeOf(baud), code);
  }
  EXPECT_FALSE(speedOfCode(6).has_value());
  EXPECT_FALSE(speedOfCode(0).has_value());
  EXPECT_FALSE(speedCodeOf(4800).has_value());
}

TEST(CodeTables, GenerationTypes) {
  const std::pair<std::uint8_t, std::string_view> cases[] = {
      {0, "Нет"}, {1, "Бинарная"}, {2, "Символьная"}};
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(generationTextOfCode(code), text);
    EXPECT_EQ(generationCodeOf(text), code);
  }
  EXPECT_FALSE(generationTextOfCode(3).has_value());
  EXPECT_FALSE(generationCodeOf("Да").has_value());
}

TEST(CodeTables, OutputTypes) {
  struct Case {
    std::uint8_t code;
    std::string_view text;
    OutputChoice choice;
  };
  const Case cases[] = {
      {10, "Аналоговый", {false, false}},
      {20, "Частотный", {true, false}},
      {21, "Частотный", {true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.code});
    EXPECT_EQ(outputOfCode(c.code), c.choice);
    EXPECT_EQ(outputCodeOf(c.choice), c.code);
    EXPECT_EQ(outputTextOfCode(c.code), c.text);
  }
  // The pull-up check is ignored for the analog output.
  EXPECT_EQ(outputCodeOf({false, true}), 10);
  EXPECT_FALSE(outputOfCode(11).has_value());
}

}  // namespace
}  // namespace orv
