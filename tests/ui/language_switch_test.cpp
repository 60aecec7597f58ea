// The window's language: "Вид" → "Язык" shows every text of the window in English at once and back in
// the very same Russian, touches no form value, is remembered in the settings file; a start takes
// --lang, else the remembered choice; the terminal follows the locale variables.

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "app/interface_language.h"
#include "link/form_texts.h"
#include "settings/settings.h"
#include "ui/form_model.h"
#include "other_language.h"
#include "support/small_disk.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// Every text the window holds, shown or not: captions, buttons, tab captions, menus and their
// entries, tooltips, combo entries, accessible names; each as "object: text".
QStringList textsOf(QWidget* root) {
  QStringList texts;
  auto add = [&texts](const QObject* object, const char* what, const QString& text) {
    if (!text.trimmed().isEmpty()) texts << QStringLiteral("%1 %2: %3").arg(object->objectName(), what, text);
  };
  QList<QObject*> objects = root->findChildren<QObject*>();
  objects.prepend(root);
  for (const QObject* object : objects) {
    if (const auto* label = qobject_cast<const QLabel*>(object)) add(object, "text", label->text());
    if (const auto* button = qobject_cast<const QAbstractButton*>(object)) add(object, "text", button->text());
    if (const auto* action = qobject_cast<const QAction*>(object)) {
      add(object, "text", action->text());
      add(object, "tip", action->toolTip());
    }
    if (const auto* menu = qobject_cast<const QMenu*>(object)) add(object, "title", menu->title());
    if (const auto* tabs = qobject_cast<const QTabWidget*>(object))
      for (int i = 0; i < tabs->count(); ++i) add(object, "tab", tabs->tabText(i));
    if (const auto* combo = qobject_cast<const QComboBox*>(object))
      for (int i = 0; i < combo->count(); ++i) add(object, "entry", combo->itemText(i));
    if (const auto* widget = qobject_cast<const QWidget*>(object)) {
      add(object, "tip", widget->toolTip());
      add(object, "accessible", widget->accessibleName());
      if (widget->isWindow()) add(object, "title", widget->windowTitle());
    }
  }
  return texts;
}

std::vector<QString> formValues(const FormModel& form) {
  std::vector<QString> values;
  for (int i = 0; i < kFieldCount; ++i) values.push_back(form.text(static_cast<Field>(i)));
  return values;
}

class LanguageSwitch : public WindowTest {
 protected:
  void SetUp() override {
    // As the program starts: Russian with Qt's own Russian texts, before the window is made.
    ensureApplication();
    showInterfaceIn(*qApp, Language::Russian);
    WindowTest::SetUp();
    ASSERT_TRUE(dir_.isValid());
    settingsPath_ = dir_.filePath(QStringLiteral("orvanta-monitor.ini"));
    followLanguageChoice(*qApp, window(), settingsPath_);
  }
  void TearDown() override {
    showInterfaceIn(*qApp, Language::Russian);
    WindowTest::TearDown();
  }

  void choose(const char* code) {
    QAction* entry = child<QAction>(&window(), QStringLiteral("actionLanguage_") + QLatin1String(code));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    QCoreApplication::processEvents();  // Qt posts the language change to every widget
  }

  QTemporaryDir dir_;
  QString settingsPath_;
};

TEST_F(LanguageSwitch, EveryTextTurnsEnglishAndBackWithTheFormUntouched) {
  FormModel& form = window().form();
  form.setText(Field::address, "7");
  form.setText(Field::filterLevel, filterLevelText(FilterLevel::Minimum));
  form.setText(Field::generationMode, generationModeText(GenerationMode::Text));
  window().showBanner(Banner::Connected);
  window().notebook()->setCurrentIndex(2);
  const QStringList russian = textsOf(&window());
  const std::vector<QString> values = formValues(form);

  choose("en");
  EXPECT_TRUE(child<QAction>(&window(), "actionLanguage_en")->isChecked());
  QStringList untranslated;
  for (const QString& text : textsOf(&window()))
    // The language entries are named in their own languages.
    if (hasCyrillic(text) && !text.startsWith(QLatin1String("actionLanguage_ru "))) untranslated << text;
  EXPECT_TRUE(untranslated.isEmpty()) << untranslated.join(QLatin1Char('\n')).toStdString();
  // The values the other layers read stay the untranslated ones; nothing was re-entered.
  EXPECT_EQ(formValues(form), values);
  EXPECT_EQ(window().notebook()->currentIndex(), 2);
  EXPECT_NE(child<QComboBox>(&window(), "optionFilter")->currentText(), filterLevelText(FilterLevel::Minimum));

  choose("ru");
  EXPECT_EQ(textsOf(&window()), russian);
  EXPECT_EQ(formValues(form), values);
}

TEST_F(LanguageSwitch, TheChoiceIsRememberedAndTakenAtTheNextStart) {
  choose("en");
  QSettings file(settingsPath_, QSettings::IniFormat);
  EXPECT_EQ(file.value(kInterfaceLanguageKey).toString(), QStringLiteral("en"));
  EXPECT_EQ(loadSettings(file).interfaceLanguage, "en");

  struct StartCase {
    std::optional<Language> commandLine;
    const char* remembered;
    Language expected;
  };
  const StartCase cases[] = {
      {std::nullopt, "en", Language::English},
      {std::nullopt, "ru", Language::Russian},
      {Language::Russian, "en", Language::Russian},  // --lang is for this run only
      {Language::English, "ru", Language::English},
      {std::nullopt, "", Language::Russian},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.remembered);
    EXPECT_EQ(startLanguage(c.commandLine, c.remembered), c.expected);
  }
}

TEST_F(LanguageSwitch, AnUnwritableSettingsFileIsToldAndTheSwitchStands) {
  // A folder where the file should be: it can be neither read as a file nor replaced.
  ASSERT_TRUE(QDir().mkpath(settingsPath_));
  choose("en");
  auto* told = window().findChild<QWidget*>(QStringLiteral("languageNotRemembered"));
  ASSERT_NE(told, nullptr);
  EXPECT_FALSE(hasCyrillic(told->property("text").toString()));
  EXPECT_EQ(currentLanguage(), Language::English);
}

TEST_F(LanguageSwitch, AFullDiskKeepsTheSettingsFileAndIsTold) {
  SmallDisk disk(16);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const QString path = disk.filePath(QStringLiteral("orvanta-monitor.ini"));
  QByteArray before = "[sensor]\naccess_password=87654321\n[ui]\nlanguage=ru\n";
  while (before.size() < 6000) before += "; a technician's note about the line and its adapters\n";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(before), before.size());
  }
  disk.fill();
  followLanguageChoice(*qApp, window(), path);

  choose("en");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), before) << "the old settings, passwords and all, stay";
  QStringList told;
  for (const auto* box : window().findChildren<QWidget*>(QStringLiteral("languageNotRemembered")))
    told << box->property("text").toString();
  EXPECT_TRUE(told.join(QLatin1Char('\n')).contains(path)) << told.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(currentLanguage(), Language::English);
}

TEST(LanguageChoice, TheFirstLocaleVariableSetDecides) {
  struct LocaleCase {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  const LocaleCase cases[] = {
      {"", "", "", Language::Russian},
      {"", "", "en_US.UTF-8", Language::English},
      {"", "", "ru_RU.UTF-8", Language::Russian},
      {"", "en_GB.UTF-8", "ru_RU.UTF-8", Language::English},
      {"ru_RU.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Language::Russian},
      {"en", "", "", Language::English},
      {"C", "", "en_US.UTF-8", Language::Russian},  // C is set, so it decides: no English asked for
      {"", "", "C.UTF-8", Language::Russian},
      {"", "", "eng", Language::Russian},
      {"", "", "en@quot", Language::English},
  };
  for (const LocaleCase& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + "|" + c.lcMessages + "|" + c.lang);
    EXPECT_EQ(languageFromLocaleValues(QString::fromLatin1(c.lcAll), QString::fromLatin1(c.lcMessages),
                                       QString::fromLatin1(c.lang)),
              c.expected);
  }
}

}  // namespace
}  // namespace orv::test
