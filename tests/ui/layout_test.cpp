// The settings tab's layouts by sensor family and by output type.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "ui/button_look.h"
#include "ui/field_strip.h"
#include "ui/flat_combo.h"
#include "ui/form_model.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using Layout = WindowTest;

// The fifteen settings controls whose visibility EachFamilyFromStart checks for every family; a
// control not listed here is never checked.
const QStringList kAllSettingsControls{
    "IPEntry",        "optionTypeA",       "Diapazon4095Radio", "Diapazon1023Radio", "TermoCheckbutton",
    "FreqCheckbutton", "GenCheckbutton",   "MaxDEntry",         "MinDEntry",         "optionTypeAutoGen",
    "AutoGenintEntry", "RezPodtCheckbutton", "optionFilter",    "optionCOMSpeed",    "btnInstall",
};

// What one family's layout must show once applied to a new window.
struct FamilyCase {
  SensorFamily family;
  QStringList shown;  // every other settings control is hidden
  // Colour of the service page's restore button, sampled at (3, 3).
  QColor restoreButton;
  // Whether the temperature caption textT and its readout are shown.
  bool temperature;
  QStringList speedEntries;
  const char* maxCaption;
  const char* minCaption;
};

const QStringList kFiveSpeeds{"115200", "57600", "38400", "19200", "9600"};

// ADDRESSED has a blue restore button and a single speed, 19200; DIGITAL adds the ranges to the
// captions; ANALOG hides the temperature.
const FamilyCase kFamilies[] = {
    {SensorFamily::Addressed,
     {"IPEntry", "Diapazon4095Radio", "Diapazon1023Radio", "TermoCheckbutton", "FreqCheckbutton", "GenCheckbutton",
      "optionFilter", "btnInstall"},
     QColor("#0062ae"), true, {"19200"}, "Максимальное показание:", "Минимальное показание:"},
    {SensorFamily::Digital,
     {"IPEntry", "MaxDEntry", "MinDEntry", "optionTypeAutoGen", "AutoGenintEntry", "optionFilter", "optionCOMSpeed",
      "btnInstall"},
     QColor("#e3e4ee"), true, kFiveSpeeds, "Максимальное показание:\n(1000 - 4095)",
     "Минимальное показание:\n(0 - 4094)"},
    // The ANALOG layout leaves the captions to the output type.
    {SensorFamily::Analog,
     {"optionTypeA", "MaxDEntry", "MinDEntry", "optionFilter", "btnInstall"},
     QColor("#e3e4ee"), false, kFiveSpeeds, "Максимальное показание:", "Минимальное показание:"},
};

TEST_F(Layout, EachFamilyFromStart) {
  for (const FamilyCase& c : kFamilies) {
    SCOPED_TRACE(static_cast<int>(c.family));
    // A new MainWindow for each family, so each layout is checked from the start and not as a
    // change from the one before.
    window_ = std::make_unique<MainWindow>();
    window().show();
    window().applyFamilyLayout(c.family);
    SettingsPage* page = window().settingsPage();
    EXPECT_EQ(page->arrangement(), c.family);
    for (const QString& name : kAllSettingsControls) {
      // Each control is on the page exactly when its name is in the case's shown list; IPEntry,
      // for example, is hidden for ANALOG and shown for DIGITAL.
      EXPECT_EQ(shownOnPage(child(page, name)), c.shown.contains(name)) << name.toStdString();
    }
    EXPECT_EQ(pixelAt(window().servicePage()->restoreButton(), {3, 3}), c.restoreButton);
    EXPECT_EQ(!child(&window(), "textT")->isHidden(), c.temperature);
    EXPECT_EQ(!window().label(Label::temperature)->isHidden(), c.temperature);
    EXPECT_EQ(window().form().entries(Field::lineSpeed), c.speedEntries);
    EXPECT_EQ(page->maximumCaption()->text(), QString::fromUtf8(c.maxCaption));
    EXPECT_EQ(page->minimumCaption()->text(), QString::fromUtf8(c.minCaption));
  }
}

// SensorFamily::None after DIGITAL leaves the DIGITAL arrangement, its speed combo and its grey
// restore button in place.
TEST_F(Layout, NoneChangesNothing) {
  window().applyFamilyLayout(SensorFamily::Digital);
  window().applyFamilyLayout(SensorFamily::None);
  EXPECT_EQ(window().settingsPage()->arrangement(), SensorFamily::Digital);
  EXPECT_TRUE(shownOnPage(child(window().settingsPage(), "optionCOMSpeed")));
  EXPECT_EQ(pixelAt(window().servicePage()->restoreButton(), {3, 3}), QColor("#e3e4ee"));
}

// Finding a DIGITAL or ADDRESSED sensor after an ANALOG one brings back the address row with its
// underline and the temperature readout.
TEST_F(Layout, AfterAnalogTheAddressRowAndTemperatureReturn) {
  // ANALOG is applied before each, so both DIGITAL and ADDRESSED are checked coming out of it.
  for (SensorFamily next : {SensorFamily::Digital, SensorFamily::Addressed}) {
    window().applyFamilyLayout(SensorFamily::Analog);
    window().applyFamilyLayout(next);
    QWidget* address = child(window().settingsPage(), "IPEntry");
    EXPECT_TRUE(shownOnPage(address));
    EXPECT_TRUE(shownOnPage(child(window().settingsPage(), "IPEntryUnderline")));
    EXPECT_FALSE(window().label(Label::temperature)->isHidden());
    EXPECT_EQ(pixelAt(window().servicePage()->restoreButton(), {3, 3}),
              next == SensorFamily::Addressed ? QColor("#0062ae") : QColor("#e3e4ee"));
  }
}

// Values set under DIGITAL stay in the form through every layout, even where their controls are
// hidden, such as the address in the ANALOG layout.
TEST_F(Layout, ValuesOfHiddenControlsSurvive) {
  FormModel& form = window().form();
  window().applyFamilyLayout(SensorFamily::Digital);
  form.setText(Field::maximum, "3000");
  form.setText(Field::minimum, "12");
  form.setText(Field::address, "7");
  form.setText(Field::generationMode, "Символьная");
  form.setText(Field::generationInterval, "5");
  form.setNumber(Field::lineSpeed, 9600);
  form.setNumber(Field::range, 1);
  form.setNumber(Field::thermalCompensation, 1);
  // The output type is set as a value only, which by SettingTheValueDoesNotRearrange does not
  // rearrange the page.
  form.setText(Field::outputType, "Частотный");
  form.setNumber(Field::pullUp, 1);

  // Ends on DIGITAL, the layout the values were set in.
  for (SensorFamily f : {SensorFamily::Addressed, SensorFamily::Analog, SensorFamily::Digital}) {
    window().applyFamilyLayout(f);
    SCOPED_TRACE(static_cast<int>(f));
    EXPECT_EQ(form.text(Field::maximum), "3000");
    EXPECT_EQ(form.text(Field::minimum), "12");
    EXPECT_EQ(form.text(Field::address), "7");
    EXPECT_EQ(form.text(Field::generationMode), "Символьная");
    EXPECT_EQ(form.text(Field::generationInterval), "5");
    EXPECT_EQ(form.number(Field::lineSpeed), 9600);
    EXPECT_EQ(form.number(Field::range), 1);
    EXPECT_EQ(form.number(Field::thermalCompensation), 1);
    EXPECT_EQ(form.text(Field::outputType), "Частотный");
    EXPECT_EQ(form.number(Field::pullUp), 1);
  }
}

// The output type already in the form decides the pull-up when ANALOG is applied: "Частотный"
// shows it at (20, 210), and leaving ANALOG hides it again.
TEST_F(Layout, PullUpFollowsOutputTypeWhenAnalogLayoutIsApplied) {
  window().form().setText(Field::outputType, "Частотный");
  window().applyFamilyLayout(SensorFamily::Analog);
  EXPECT_TRUE(shownOnPage(window().settingsPage()->pullUpCheck()));
  EXPECT_EQ(window().settingsPage()->pullUpCheck()->pos(), QPoint(20, 210));
  window().applyFamilyLayout(SensorFamily::Digital);
  EXPECT_FALSE(shownOnPage(window().settingsPage()->pullUpCheck()));
}

// Every test here starts with the ANALOG layout applied.
class OutputType : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    window().applyFamilyLayout(SensorFamily::Analog);
  }
  SettingsPage* page() { return window().settingsPage(); }
};

// The form keeps frequency and analog limits apart; picking a type copies its pair into maximum
// and minimum and sets the captions' ranges, so "Частотный" gives 2000 and 30 with (100 - 2000)
// and (30 - 1900).
TEST_F(OutputType, PickingEachTypeReplacesTheLimits) {
  FormModel& form = window().form();
  form.setText(Field::frequencyMaximum, "2000");
  form.setText(Field::frequencyMinimum, "30");
  form.setText(Field::analogMaximum, "20.0");
  form.setText(Field::analogMinimum, "4.0");
  // keyClicks types after any text already there; whatever MaxDEntry then holds is overwritten by
  // the pick.
  QTest::keyClicks(child<QLineEdit>(page(), "MaxDEntry"), "99");  // typed by the user, then replaced

  pickEntry(page()->optionOutputType(), "Частотный");
  EXPECT_EQ(form.text(Field::maximum), "2000");
  EXPECT_EQ(form.text(Field::minimum), "30");
  EXPECT_TRUE(shownOnPage(page()->pullUpCheck()));
  EXPECT_EQ(page()->maximumCaption()->text(), "Максимальное показание:\n(100 - 2000)");
  EXPECT_EQ(page()->minimumCaption()->text(), "Минимальное показание:\n(30 - 1900)");

  pickEntry(page()->optionOutputType(), "Аналоговый");
  EXPECT_EQ(form.text(Field::maximum), "20.0");
  EXPECT_EQ(form.text(Field::minimum), "4.0");
  EXPECT_FALSE(shownOnPage(page()->pullUpCheck()));
  EXPECT_EQ(page()->maximumCaption()->text(), "Максимальное показание:\n(5 - 20)");
  EXPECT_EQ(page()->minimumCaption()->text(), "Минимальное показание:\n(0 - 15)");
}

// The current entry picked again still rearranges, as any pick does.
TEST_F(OutputType, PickingTheCurrentTypeAgainApplies) {
  window().form().setText(Field::analogMaximum, "20.0");
  pickEntry(page()->optionOutputType(), "Аналоговый");
  // Only the analog maximum was filled, so only the maximum is checked.
  EXPECT_EQ(window().form().text(Field::maximum), "20.0");
  EXPECT_EQ(page()->maximumCaption()->text(), "Максимальное показание:\n(5 - 20)");
}

// With the per-type limits never filled, either pick leaves both limits empty.
TEST_F(OutputType, BeforeAnyFillTheLimitsBecomeEmpty) {
  pickEntry(page()->optionOutputType(), "Частотный");
  EXPECT_EQ(window().form().text(Field::maximum), "");
  EXPECT_EQ(window().form().text(Field::minimum), "");
  pickEntry(page()->optionOutputType(), "Аналоговый");
  EXPECT_EQ(window().form().text(Field::maximum), "");
  EXPECT_EQ(window().form().text(Field::minimum), "");
}

TEST_F(OutputType, SettingTheValueDoesNotRearrange) {
  window().form().setText(Field::frequencyMaximum, "2000");
  // Setting outputType through the form changes no limit, pull-up or caption: maximum stays 4095
  // instead of taking frequencyMaximum's 2000, since only a pick in the combo rearranges.
  window().form().setText(Field::outputType, "Частотный");
  EXPECT_EQ(window().form().text(Field::maximum), "4095");
  EXPECT_FALSE(shownOnPage(page()->pullUpCheck()));
  EXPECT_EQ(page()->maximumCaption()->text(), "Максимальное показание:");
}

// Every underline and edge mask sits on its field and is on screen exactly while the field is.
void expectStripesFollowFields(QWidget* root) {
  // Every FieldStrip under root is checked; an underline must be the two rows right below its
  // field with the same x and width, so a field at x 20, y 100, height 24 has bottom() 123 and its
  // underline is QRect(20, 124, width, 2).
  for (FieldStrip* strip : root->findChildren<FieldStrip*>()) {
    QWidget* field = strip->field();
    SCOPED_TRACE(strip->objectName().toStdString());
    EXPECT_EQ(shownOnPage(strip), shownOnPage(field));
    if (strip->objectName().endsWith("Underline")) {
      EXPECT_EQ(strip->geometry(), QRect(field->x(), field->geometry().bottom() + 1, field->width(), 2));
    }
  }
}

// Strips are checked at start, after each family layout, with remote mode on, after a request type
// is picked, and with remote mode off again.
TEST_F(Layout, StripesFollowTheirFields) {
  expectStripesFollowFields(window().notebook());
  for (SensorFamily f : {SensorFamily::Digital, SensorFamily::Analog, SensorFamily::Addressed}) {
    window().applyFamilyLayout(f);
    expectStripesFollowFields(window().notebook());
  }
  window().form().setNumber(Field::remoteMode, 1);
  expectStripesFollowFields(window().notebook());
  pickEntry(window().servicePage()->optionRequestType(), "Установить полный");
  expectStripesFollowFields(window().notebook());
  window().form().setNumber(Field::remoteMode, 0);
  expectStripesFollowFields(window().notebook());
}

TEST_F(Layout, UnderlineIsBlueUnderTheField) {
  window().applyFamilyLayout(SensorFamily::Digital);
  QWidget* page = window().settingsPage();
  window().notebook()->setCurrentWidget(page);
  QWidget* field = child(page, "MaxDEntry");
  // The page is grabbed as an image so the drawn colours are read, not widget properties.
  const QImage image = page->grab().toImage();
  // First row below the field at its middle column; two rows further down is the first row past
  // the 2-pixel underline, which must be white.
  const QPoint below(field->x() + field->width() / 2, field->geometry().bottom() + 1);
  EXPECT_EQ(image.pixelColor(below), QColor("#0062ae"));
  EXPECT_EQ(image.pixelColor(below + QPoint(0, 2)), QColor(Qt::white));
}

}  // namespace
}  // namespace orv::test
