// Texts the pages change while they run (limit captions, the add button, the log's pause button)
// follow a language switch in the state they are in, and come back in Russian unchanged.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTranslator>

#include <functional>
#include <memory>
#include <string>

#include "link/app_state.h"
#include "link/exchange_tap.h"
#include "ui/exchange_log_window.h"
#include "ui/form_model.h"
#include "ui/live_texts.h"
#include "ui/settings_page.h"
#include "ui/tab_forms.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// Marks every text it translates, so a text still in its source language stands out.
class MarkingTranslator : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char* = nullptr, int = -1) const override {
    return QStringLiteral("EN:") + QString::fromUtf8(source);
  }
  bool isEmpty() const override { return false; }
};

struct Pages {
  AppState state;
  TabForms tabs;
  ExchangeLogWindow log{std::make_shared<ExchangeTap>()};
  TankController tank{*tabs.tankPage(), tabs.form(), state};

  QPushButton* pause() const { return log.findChild<QPushButton*>(QStringLiteral("btnLogPause")); }
};

struct LiveCase {
  const char* what;
  std::function<void(Pages&)> enter;  // puts the pages into the state, once, before the switch
  std::function<QString(const Pages&)> shown;
  const char* source;  // what it shows in Russian in that state
};

class PageLanguage : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  void TearDown() override { QCoreApplication::removeTranslator(&marking_); }

  void switchLanguage(bool english, Pages& pages) {
    if (english) {
      QCoreApplication::installTranslator(&marking_);
    } else {
      QCoreApplication::removeTranslator(&marking_);
    }
    retranslate(&pages.tabs);
    retranslate(&pages.log);
  }

  MarkingTranslator marking_;
};

// The switch finds each text in the state it was left in: it must show that state's text, not
// the one the widget was made with.
TEST_F(PageLanguage, TextsSetAtRunTimeFollowTheSwitchAndComeBack) {
  const LiveCase cases[] = {
      {"frequency limits of an ANALOG sensor",
       [](Pages& p) {
         p.tabs.settingsPage()->applyFamilyLayout(SensorFamily::Analog);
         p.tabs.form().setText(Field::outputType, QStringLiteral("Частотный"));
         p.tabs.settingsPage()->followOutputType();
       },
       [](const Pages& p) { return p.tabs.settingsPage()->maximumCaption()->text(); },
       "Максимальное показание:\n(100 - 2000)"},
      {"limits of a DIGITAL sensor",
       [](Pages& p) { p.tabs.settingsPage()->applyFamilyLayout(SensorFamily::Digital); },
       [](const Pages& p) { return p.tabs.settingsPage()->minimumCaption()->text(); },
       "Минимальное показание:\n(0 - 4094)"},
      {"limits given by a settings file",
       [](Pages& p) {
         SettingsPage::showLimitCaption(p.tabs.settingsPage()->maximumCaption(),
                                        QStringLiteral("Максимальное показание:\n(5 - 20)"));
       },
       [](const Pages& p) { return p.tabs.settingsPage()->maximumCaption()->text(); },
       "Максимальное показание:\n(5 - 20)"},
      {"add button of a started table",
       [](Pages& p) {
         p.tank.replaceRows({QStringLiteral("0                 1000")}, TankController::Origin::SavedFile, 0.0);
       },
       [](const Pages& p) { return p.tabs.tankPage()->addRowButton()->text(); },
       "Добавить"},
      {"pause button of a paused log", [](Pages& p) { p.pause()->setChecked(true); },
       [](const Pages& p) { return p.pause()->text(); }, "Продолжить"},
      {"tab title", [](Pages&) {}, [](const Pages& p) { return p.tabs.tabText(2); }, "Тарирование"},
  };
  for (const LiveCase& c : cases) {
    SCOPED_TRACE(c.what);
    Pages pages;
    const std::string source = c.source;
    c.enter(pages);
    EXPECT_EQ(c.shown(pages).toStdString(), source);
    switchLanguage(true, pages);
    EXPECT_EQ(c.shown(pages).toStdString(), "EN:" + source) << "shown again after the switch";
    switchLanguage(false, pages);
    EXPECT_EQ(c.shown(pages).toStdString(), source) << "Russian comes back unchanged";
  }
}

}  // namespace
}  // namespace orv::test
