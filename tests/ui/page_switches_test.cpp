// The edit mode of the calibration tab, the remote mode and request groups of the service tab, and
// the tank tab's controls.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "ui/button_look.h"
#include "ui/calibration_page.h"
#include "ui/chart_canvas.h"
#include "ui/flat_combo.h"
#include "ui/form_model.h"
#include "ui/service_page.h"
#include "ui/tank_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using PageSwitches = WindowTest;

// One click turns edit mode on (the form's editMode becomes 1) and Calculate takes the full
// button's place in the column at x 210, but at y 330 instead of 100. A second click turns it off
// and puts the full button back at y 100.
TEST_F(PageSwitches, EditModeSwapsTheFullButtonForCalculate) {
  CalibrationPage* page = window().calibrationPage();
  page->editModeCheck()->click();
  EXPECT_EQ(window().form().number(Field::editMode), 1);
  EXPECT_FALSE(shownOnPage(page->setFullButton()));
  EXPECT_TRUE(shownOnPage(page->calculateButton()));
  EXPECT_TRUE(shownOnPage(page->setEmptyButton()));
  EXPECT_EQ(page->calculateButton()->geometry(), QRect(210, 330, 190, 30));
  EXPECT_TRUE(shownOnPage(child(page, "LengthEntry")));

  page->editModeCheck()->click();
  EXPECT_TRUE(shownOnPage(page->setFullButton()));
  EXPECT_FALSE(shownOnPage(page->calculateButton()));
  EXPECT_EQ(page->setFullButton()->geometry(), QRect(210, 100, 190, 30));
}

// Object names of the service page's controls, grouped by the mode or request type that shows
// them. They are found through child() by name, so the lists must match the names the page gives
// its widgets.
const QStringList kNormalMode{"textfw", "optionfw", "btnInstallCOM", "btnUpdateCOM", "textPassword", "PasswordEntry",
                              "btnInstallFrimware"};
const QStringList kRemoteMode{"textIPforGen", "IPforGen", "textZapr", "optionZapr", "textStrZapr", "StrZaprEntry",
                              "btnGeneration"};
const QStringList kAnswerGroup{"textDecode", "DecodeEntry", "btnDecode"};
const QStringList kLevelGroup{"textNewlevel", "NewlevelEntry"};
const QStringList kSettingsGroup{"NewDiapazon4095Radio", "NewDiapazon1023Radio", "NewTermoCheckbutton",
                                 "NewFreqCheckbutton", "NewGenCheckbutton", "textNewFilter", "optionNewFilter"};

// Each name gets its own expectation, with the name streamed in, so a failure tells which control
// was shown or hidden wrongly.
void expectShown(QWidget* page, const QStringList& names, bool shown) {
  for (const QString& name : names) EXPECT_EQ(shownOnPage(child(page, name)), shown) << name.toStdString();
}

// With remote mode on but no request type picked yet, none of the three request groups shows.
// Switching off hides the remote controls and all groups and brings the normal ones back.
TEST_F(PageSwitches, RemoteModeSwapsTheControls) {
  ServicePage* page = window().servicePage();
  page->remoteModeCheck()->click();
  EXPECT_EQ(window().form().number(Field::remoteMode), 1);
  expectShown(page, kNormalMode, false);
  expectShown(page, kRemoteMode, true);
  expectShown(page, kAnswerGroup + kLevelGroup + kSettingsGroup, false);
  page->remoteModeCheck()->click();
  expectShown(page, kNormalMode, true);
  expectShown(page, kRemoteMode + kAnswerGroup + kLevelGroup + kSettingsGroup, false);
}

// The two "Установить" types share the level group, so the cases show that two picks can lead to
// the same group.
TEST_F(PageSwitches, RequestTypeShowsItsGroup) {
  struct Case {
    const char* type;
    bool answer, level, settings;
  };
  const Case cases[] = {
      {"Текущие настройки и сотояние", true, false, false},
      {"Установить полный", false, true, false},
      {"Установить пустой", false, true, false},
      {"Изменение настроек", false, false, true},
  };
  ServicePage* page = window().servicePage();
  // Remote mode is turned on once and the cases run in turn on the same page, so each pick must
  // also hide the group the previous pick showed.
  page->remoteModeCheck()->click();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    pickEntry(page->optionRequestType(), QString::fromUtf8(c.type));
    EXPECT_EQ(window().form().text(Field::requestType), QString::fromUtf8(c.type));
    expectShown(page, kAnswerGroup, c.answer);
    expectShown(page, kLevelGroup, c.level);
    expectShown(page, kSettingsGroup, c.settings);
  }
}

// Switching the mode off and on again shows no group, though a type is still picked; the values
// are kept across the switches.
TEST_F(PageSwitches, ModeSwitchHidesGroupsAndKeepsValues) {
  ServicePage* page = window().servicePage();
  FormModel& form = window().form();
  page->remoteModeCheck()->click();
  pickEntry(page->optionRequestType(), "Установить полный");
  form.setText(Field::requestLevel, "1234");
  form.setText(Field::requestAddress, "5");
  page->remoteModeCheck()->click();
  page->remoteModeCheck()->click();
  expectShown(page, kAnswerGroup + kLevelGroup + kSettingsGroup, false);
  EXPECT_EQ(form.text(Field::requestType), "Установить полный");
  EXPECT_EQ(form.text(Field::requestLevel), "1234");
  EXPECT_EQ(form.text(Field::requestAddress), "5");
}

// Writing the type straight into the form model, not picking it in the combo, leaves the settings
// group hidden.
TEST_F(PageSwitches, SettingTheRequestTypeIsNoPick) {
  ServicePage* page = window().servicePage();
  page->remoteModeCheck()->click();
  window().form().setText(Field::requestType, "Изменение настроек");
  expectShown(page, kSettingsGroup, false);
}

// Alignment is masked to its horizontal bits, so any vertical flag set alongside does not change
// the comparison.
TEST_F(PageSwitches, RemoteControlsUseTheSmallFont) {
  ServicePage* page = window().servicePage();
  for (const QString& name : QStringList{"optionZapr", "StrZaprEntry", "DecodeEntry"} + kSettingsGroup) {
    EXPECT_EQ(child(page, name)->font().pointSize(), 10) << name.toStdString();
  }
  EXPECT_EQ(child<QLineEdit>(page, "StrZaprEntry")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(child<QLineEdit>(page, "NewlevelEntry")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  EXPECT_EQ(child(page, "IPforGen")->width(), 150);
}

// The scroll bar starts one pixel past list.right(), since QRect::right() is x + width - 1. For
// example, a list at x 10 and 150 wide has right() 159, so the bar sits at x 160, 20 wide and as
// tall as the list (333).
TEST_F(PageSwitches, TankTabControls) {
  TankPage* page = window().tankPage();
  EXPECT_EQ(page->portionList()->size(), QSize(150, 333));
  EXPECT_EQ(page->portionList()->font().pointSize(), 14);
  const QRect list = page->portionList()->geometry();
  EXPECT_EQ(page->listScrollBar()->geometry(), QRect(list.right() + 1, list.y(), 20, 333));
  EXPECT_EQ(page->chart()->size(), QSize(185, 180));
  EXPECT_EQ(page->tankReadingUnit()->text(), "N");
  EXPECT_EQ(page->addRowButton()->text(), "Начать");
  EXPECT_EQ(pixelAt(page->deleteRowButton(), {3, 3}), QColor("#e3e4ee"));
  EXPECT_EQ(child(page, "PortionEntry")->width(), 130);
  // The chart sits above the portion row, the buttons below it in order.
  EXPECT_LT(page->chart()->geometry().bottom(), child(page, "PortionEntry")->y());
  EXPECT_LT(child(page, "PortionEntry")->geometry().bottom(), page->addRowButton()->y());
  EXPECT_LT(page->addRowButton()->y(), page->deleteRowButton()->y());
  EXPECT_LT(page->deleteRowButton()->y(), page->saveTableButton()->y());
}

// The tab is made current so the list is laid out. Forty items at 14 points overflow a 333-pixel
// list, so its scroll range is above zero. qWait(0) lets pending events run before the two bars
// are compared.
TEST_F(PageSwitches, ListAndItsScrollBarFollowEachOther) {
  TankPage* page = window().tankPage();
  window().notebook()->setCurrentWidget(page);
  QListWidget* list = page->portionList();
  for (int i = 0; i < 40; ++i) list->addItem(QString::number(i));
  list->scrollToBottom();
  QTest::qWait(0);
  EXPECT_GT(page->listScrollBar()->maximum(), 0);
  EXPECT_EQ(page->listScrollBar()->value(), list->verticalScrollBar()->value());
  // Moving the page's own bar must scroll the list's internal bar too, so the two follow each
  // other in both directions.
  page->listScrollBar()->setValue(0);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
}

// Before any segment, (100, 50) is blank and x 3 lies on the vertical axis. The second segment
// runs level from (50, 50) to (150, 50), so it crosses pixel (100, 50), which then takes its
// colour.
TEST_F(PageSwitches, ChartKeepsAndDrawsSegments) {
  ChartCanvas* chart = window().tankPage()->chart();
  const QImage before = chart->grab().toImage();
  EXPECT_EQ(before.pixelColor(100, 50), QColor(Qt::white));
  EXPECT_EQ(before.pixelColor(3, 90), QColor(Qt::black)) << "vertical axis";
  chart->addSegment(43.61, 180, 87.21, 170, QColor("green"));
  chart->addSegment(50, 50, 150, 50, QColor("#ff6f18"));
  // Both segments are kept in order, the first as well, after the second is added.
  ASSERT_EQ(chart->segments().size(), 2u);
  const QImage after = chart->grab().toImage();
  EXPECT_EQ(after.pixelColor(100, 50), QColor("#ff6f18"));
}

}  // namespace
}  // namespace orv::test
