// Counts said in each language's plural forms, from the embedded tables: Russian has three forms
// (1 and 21 take one, 2–4 and 22 another, 5–20 and 0 the third), English two.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "texts/language.h"
#include "texts/ui_text.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

constexpr CountText kFound = txn("LineWindow", "Найдено %n датчиков");

struct CountCase {
  int n;
  const char* russian;
  const char* english;
};

const CountCase kCountCases[] = {
    {1, "Найден 1 датчик", "1 sensor found"},       {2, "Найдено 2 датчика", "2 sensors found"},
    {4, "Найдено 4 датчика", "4 sensors found"},    {5, "Найдено 5 датчиков", "5 sensors found"},
    {11, "Найдено 11 датчиков", "11 sensors found"}, {12, "Найдено 12 датчиков", "12 sensors found"},
    {21, "Найден 21 датчик", "21 sensors found"},   {22, "Найдено 22 датчика", "22 sensors found"},
    {0, "Найдено 0 датчиков", "0 sensors found"},   {111, "Найдено 111 датчиков", "111 sensors found"},
};

TEST(CountTexts, EachLanguageSaysACountInItsOwnForms) {
  ensureApplication();
  auto& app = *QCoreApplication::instance();
  ASSERT_TRUE(useLanguage(app, Language::Russian));
  for (const CountCase& c : kCountCases) EXPECT_EQ(kFound.text(c.n), QString::fromUtf8(c.russian)) << c.n;

  ASSERT_TRUE(useLanguage(app, Language::English));
  for (const CountCase& c : kCountCases) {
    EXPECT_EQ(kFound.text(c.n), QString::fromUtf8(c.english)) << c.n;
    // Files and logs keep the Russian whatever the language.
    EXPECT_EQ(kFound.sourceText(c.n), QString::fromUtf8(c.russian)) << c.n;
  }
  ASSERT_TRUE(useLanguage(app, Language::Russian));
}

}  // namespace
}  // namespace orv::test
