// The window as the user first sees it.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "ui/button_look.h"
#include "ui/calibration_page.h"
#include "ui/flat_combo.h"
#include "ui/form_model.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/tab_forms.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using StartState = WindowTest;

// Checks the freshly built window before any user action: its fixed geometry and colours, tab
// order, header texts, left column readouts and level bar, which settings-tab controls the
// addressed layout shows, the form's default values, and the calibration and service pages in
// normal mode. Widgets are found by object name, and many checks pin exact pixel positions and
// colours, so moving or renaming a widget fails here first. Two more tests check that the common
// font and accessible names reach the widgets.
TEST_F(StartState, WindowHasItsFixedFrame) {
  EXPECT_EQ(window().windowTitle(), QStringLiteral("Orvanta Monitor 6.1"));
  EXPECT_EQ(window().centralWidget()->size(), QSize(550, 565));
  // The central area begins right below the menu bar; equal minimum and maximum sizes lock the
  // frame.
  EXPECT_EQ(window().centralWidget()->y(), window().menuBar()->height());
  EXPECT_EQ(window().minimumSize(), window().maximumSize()) << "the window must not be resizable";
  // The notebook ends at 535 in both directions: 115 + 420 and 95 + 440.
  EXPECT_EQ(window().notebook()->geometry(), QRect(115, 95, 420, 440));
  EXPECT_EQ(window().palette().color(QPalette::Window), QColor("#f0fcfe"));
  QWidget* stripe = child(&window(), "bottomStripe");
  // The stripe fills the last 10 pixels of the central area: 555 + 10 = 565, its height.
  EXPECT_EQ(stripe->geometry(), QRect(0, 555, 550, 10));
  EXPECT_EQ(pixelAt(stripe, {5, 5}), QColor("#0062ae"));
}

TEST_F(StartState, TabsInOrderWithSettingsFirst) {
  const QStringList expected{"Настройки", "Калибровка", "Тарирование", "Сервис"};
  QStringList tabs;
  // Tab texts are read in index order, and index 0, the settings tab, must be current.
  for (int i = 0; i < window().notebook()->count(); ++i) tabs << window().notebook()->tabText(i);
  EXPECT_EQ(tabs, expected);
  EXPECT_EQ(window().notebook()->currentIndex(), 0);
}

TEST_F(StartState, HeaderShowsNoConnectionAndBlueFindButton) {
  QLabel* banner = window().bannerLabel();
  EXPECT_EQ(banner->text(), QStringLiteral("Нет подключения"));
  EXPECT_EQ(banner->geometry(), QRect(40, 25, 180, 46));
  EXPECT_EQ(banner->font().pointSize(), 14);
  // A corner pixel shows the white background, while black text must appear somewhere in the
  // render.
  EXPECT_EQ(pixelAt(banner, {2, 2}), QColor(Qt::white));
  EXPECT_TRUE(rendersColour(banner, Qt::black));

  QPushButton* find = window().findButton();
  EXPECT_EQ(find->text(), QStringLiteral("Поиск устройства"));
  EXPECT_EQ(find->geometry(), QRect(255, 25, 275, 42));
  EXPECT_EQ(pixelAt(find, {3, 3}), QColor("#0062ae"));
  // The find button shows the blue of the bottom stripe with white text.
  EXPECT_TRUE(rendersColour(find, Qt::white));
}

TEST_F(StartState, LeftColumnReadouts) {
  struct Case {
    const char* name;
    QString text;
    QPoint place;
  };
  const Case cases[] = {
      {"labelCom", "COM", {10, 95}},   {"textComSpeed", "19200", {10, 130}}, {"textCNT", "CNT:", {0, 160}},
      {"LabelCNT", " ", {40, 160}},    {"textlevel", "N:", {10, 490}},       {"Labellevel", " ", {40, 490}},
      {"textT", "T:", {10, 520}},      {"LabelTemp", " ", {40, 520}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only positions are checked, not sizes; the blank readouts hold a single space.
    auto* label = child<QLabel>(&window(), c.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->pos(), c.place);
    EXPECT_TRUE(label->isVisible());
  }
  QProgressBar* bar = window().levelBar();
  EXPECT_EQ(bar->geometry(), QRect(40, 190, 25, 300));
  EXPECT_EQ(bar->orientation(), Qt::Vertical);
  EXPECT_FALSE(bar->invertedAppearance()) << "the bar fills upwards";
  EXPECT_EQ(bar->value(), 0);
}

// levelBarPercent is not limited; the bar shows it limited to its range.
TEST_F(StartState, LevelBarKeepsTheValueAndShowsItLimited) {
  struct Case {
    double value;
    int shown;
  };
  // levelBarPercent keeps each value as given, while the bar rounds and clamps to 0..100: −12.5
  // shows 0, 42.4 shows 42, 99.6 rounds up to 100 and 180.2 is held at 100.
  const Case cases[] = {{-12.5, 0}, {0, 0}, {42.4, 42}, {99.6, 100}, {100, 100}, {180.2, 100}};
  for (const Case& c : cases) {
    window().setLevelBar(c.value);
    EXPECT_EQ(window().levelBarPercent(), c.value);
    EXPECT_EQ(window().levelBar()->value(), c.shown) << c.value;
  }
}

TEST_F(StartState, SettingsTabInAddressedArrangement) {
  SettingsPage* page = window().settingsPage();
  EXPECT_EQ(page->arrangement(), SensorFamily::Addressed);
  // The addressed layout shows this first list and hides every control in the second.
  for (const char* name : {"IPEntry", "Diapazon4095Radio", "Diapazon1023Radio", "TermoCheckbutton",
                           "FreqCheckbutton", "GenCheckbutton", "optionFilter", "btnInstall"}) {
    EXPECT_TRUE(shownOnPage(child(page, name))) << name;
  }
  for (const char* name : {"MaxDEntry", "MinDEntry", "optionTypeAutoGen", "AutoGenintEntry", "optionCOMSpeed",
                           "optionTypeA", "RezPodtCheckbutton"}) {
    EXPECT_FALSE(shownOnPage(child(page, name))) << name;
  }
  EXPECT_TRUE(child<QRadioButton>(page, "Diapazon1023Radio")->isChecked());
  EXPECT_FALSE(child<QRadioButton>(page, "Diapazon4095Radio")->isChecked());
  // Speeds are listed in descending order, with the default 19200 fourth.
  EXPECT_EQ(window().form().entries(Field::lineSpeed),
            (QStringList{"115200", "57600", "38400", "19200", "9600"}));
  EXPECT_EQ(buttonBackground(window().servicePage()->restoreButton()), QColor("#0062ae"));
}

TEST_F(StartState, FormDefaults) {
  FormModel& form = window().form();
  struct TextCase {
    Field field;
    const char* value;
  };
  const TextCase texts[] = {
      {Field::address, ""},         {Field::filterLevel, "Максимальная"}, {Field::maximum, "4095"},
      {Field::minimum, "0"},        {Field::generationMode, "Нет"}, {Field::generationInterval, ""},
      {Field::outputType, "Аналоговый"}, {Field::fullValue, ""},        {Field::emptyValue, ""},
      {Field::probeLength, ""},      {Field::portionLitres, ""},     {Field::restorePort, ""},
      {Field::fixedPort, ""},        {Field::requestType, ""},             {Field::requestAddress, ""},
      {Field::requestLevel, ""},        {Field::requestFilter, "Максимальная"}, {Field::requestText, ""},
      {Field::analogMaximum, ""},         {Field::frequencyMinimum, ""},
  };
  // fieldName labels each failure with the field it came from.
  for (const TextCase& c : texts)
    EXPECT_EQ(form.text(c.field), QString::fromUtf8(c.value)) << fieldName(c.field).toStdString();

  for (Field f : {Field::range, Field::thermalCompensation, Field::frequencyOutput, Field::selfGeneration,
                  Field::pullUp, Field::editMode, Field::remoteMode, Field::requestRange, Field::requestThermal,
                  Field::requestFrequency, Field::requestSelfGeneration}) {
    // Each of these fields starts at 0; lineSpeed alone starts at a speed, 19200.
    EXPECT_EQ(form.number(f), 0) << fieldName(f).toStdString();
  }
  EXPECT_EQ(form.number(Field::lineSpeed), 19200);
}

TEST_F(StartState, CalibrationAndServiceTabsInNormalMode) {
  CalibrationPage* calibration = window().calibrationPage();
  EXPECT_TRUE(shownOnPage(calibration->setFullButton()));
  EXPECT_TRUE(shownOnPage(calibration->setEmptyButton()));
  // The calculate button stays hidden in normal mode.
  EXPECT_FALSE(shownOnPage(calibration->calculateButton()));
  EXPECT_EQ(calibration->setFullButton()->geometry(), QRect(210, 100, 190, 30));

  ServicePage* service = window().servicePage();
  for (const char* name : {"optionfw", "btnInstallCOM", "btnUpdateCOM", "PasswordEntry", "btnInstallFrimware"}) {
    EXPECT_TRUE(shownOnPage(child(service, name))) << name;
  }
  for (const char* name : {"IPforGen", "optionZapr", "StrZaprEntry", "btnGeneration", "DecodeEntry", "btnDecode",
                           "NewlevelEntry", "NewDiapazon4095Radio", "optionNewFilter"}) {
    EXPECT_FALSE(shownOnPage(child(service, name))) << name;
  }
  // The password is shown masked from the start.
  EXPECT_EQ(service->passwordEntry()->echoMode(), QLineEdit::Password);
  EXPECT_EQ(service->fixPortButton()->size(), QSize(100, 30));
}

// The common font reaches the widgets made first too (header, left column, tabs).
TEST_F(StartState, ArialTwelveEverywhere) {
  // Widgets made first are sampled to show the common font reached them too.
  QWidget* early[] = {window().findButton(), window().label(Label::port), window().label(Label::levelUnit),
                      window().notebook()->tabBar(), child(window().settingsPage(), "textIP")};
  for (QWidget* w : early) {
    EXPECT_EQ(w->font().family(), "Arial") << w->objectName().toStdString();
    EXPECT_EQ(w->font().pointSize(), 12) << w->objectName().toStdString();
  }
}

// Every field can be reached from its caption.
TEST_F(StartState, EveryFieldIsNamedForAssistiveTools) {
  // Every line edit and FlatCombo under the notebook must have an accessible name.
  for (QWidget* field : window().notebook()->findChildren<QWidget*>()) {
    if (!qobject_cast<QLineEdit*>(field) && !qobject_cast<FlatCombo*>(field)) continue;
    // qt_spinbox_lineedit is Qt's internal editor inside a spin box, so it is skipped.
    if (field->objectName() == QLatin1String("qt_spinbox_lineedit")) continue;
    EXPECT_FALSE(field->accessibleName().isEmpty()) << field->objectName().toStdString();
  }
}

}  // namespace
}  // namespace orv::test
