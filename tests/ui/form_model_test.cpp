// The form values and the controls they are bound to, both ways.

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "ui/flat_combo.h"
#include "ui/form_model.h"
#include "ui/settings_page.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using FormBinding = WindowTest;

// The binding works both ways: a form value shows in the entry, and keys typed in the entry change
// the form value.
TEST_F(FormBinding, SettingATextShowsItAndTypingChangesIt) {
  FormModel& form = window().form();
  auto* entry = child<QLineEdit>(window().settingsPage(), "IPEntry");
  form.setText(Field::address, "12");
  EXPECT_EQ(entry->text(), "12");
  // The entry is cleared first, so the typed keys make exactly "34".
  entry->clear();
  QTest::keyClicks(entry, "34");
  EXPECT_EQ(form.text(Field::address), "34");
  EXPECT_EQ(form.number(Field::address), 34);
}

TEST_F(FormBinding, NumbersAndTextsConvert) {
  FormModel& form = window().form();
  form.setNumber(Field::fullValue, 16000);  // a text value stores the decimal text
  EXPECT_EQ(form.text(Field::fullValue), "16000");
  // Text that is not a number reads as 0.
  form.setText(Field::emptyValue, "abc");
  EXPECT_EQ(form.number(Field::emptyValue), 0);
  form.setText(Field::requestThermal, "1");
  EXPECT_EQ(form.number(Field::requestThermal), 1);
  EXPECT_EQ(form.text(Field::requestThermal), "1");
  form.setNumber(Field::frequencyMaximum, 2000);  // a value with no control
  EXPECT_EQ(form.text(Field::frequencyMaximum), "2000");
  form.setText(Field::fixedPort, "COM3");
  EXPECT_EQ(form.text(Field::fixedPort), "COM3");
}

TEST_F(FormBinding, CheckButtonsStoreOneAndZero) {
  FormModel& form = window().form();
  auto* thermal = child<QCheckBox>(window().settingsPage(), "TermoCheckbutton");
  // The first click ticks the box, giving 1; the second unticks it, giving 0.
  thermal->click();
  EXPECT_EQ(form.number(Field::thermalCompensation), 1);
  thermal->click();
  EXPECT_EQ(form.number(Field::thermalCompensation), 0);
  form.setNumber(Field::thermalCompensation, 1);
  EXPECT_TRUE(thermal->isChecked());
}

TEST_F(FormBinding, RadioButtonsStoreTheirValueIntoTheGroup) {
  FormModel& form = window().form();
  // Clicking wide stores 1 into range and clicking narrow stores 0; one click unchecks the other
  // radio.
  auto* wide = child<QRadioButton>(window().settingsPage(), "Diapazon4095Radio");
  auto* narrow = child<QRadioButton>(window().settingsPage(), "Diapazon1023Radio");
  wide->click();
  EXPECT_EQ(form.number(Field::range), 1);
  EXPECT_FALSE(narrow->isChecked());
  narrow->click();
  EXPECT_EQ(form.number(Field::range), 0);
  form.setNumber(Field::range, 1);
  EXPECT_TRUE(wide->isChecked());
  EXPECT_FALSE(narrow->isChecked());
  // A value of no radio selects none and is kept.
  form.setNumber(Field::range, 5);
  EXPECT_FALSE(wide->isChecked());
  EXPECT_FALSE(narrow->isChecked());
  EXPECT_EQ(form.number(Field::range), 5);
}

TEST_F(FormBinding, ComboBoxes) {
  FormModel& form = window().form();
  FlatCombo* filter = window().settingsPage()->optionFilter();
  form.setText(Field::filterLevel, "Минимальная");
  EXPECT_EQ(filter->currentText(), "Минимальная");
  // Picking an entry in the combo updates the form's value.
  pickEntry(filter, "Отключена");
  EXPECT_EQ(form.text(Field::filterLevel), "Отключена");

  // The speed reads as a number.
  pickEntry(window().settingsPage()->optionLineSpeed(), "57600");
  EXPECT_EQ(form.number(Field::lineSpeed), 57600);
  EXPECT_EQ(form.text(Field::lineSpeed), "57600");
}

TEST_F(FormBinding, NewEntriesMakeTheFirstTheValue) {
  FormModel& form = window().form();
  // The first of the new entries becomes the value, and an empty list leaves an empty text.
  form.setEntries(Field::restorePort, {"COM3", "COM7"});
  EXPECT_EQ(form.text(Field::restorePort), "COM3");
  EXPECT_EQ(form.entries(Field::restorePort), (QStringList{"COM3", "COM7"}));
  form.setEntries(Field::restorePort, {"Non COM"});
  EXPECT_EQ(form.text(Field::restorePort), "Non COM");
  form.setEntries(Field::restorePort, {});
  EXPECT_EQ(form.text(Field::restorePort), "");
}

TEST_F(FormBinding, ComboHoldsATextThatIsNoEntry) {
  FormModel& form = window().form();
  // "7" is no entry, so no index is selected, yet the text still reads "7".
  form.setText(Field::generationMode, "7");
  EXPECT_EQ(form.text(Field::generationMode), "7");
  EXPECT_EQ(window().settingsPage()->optionGenerationMode()->currentIndex(), -1);
  form.setText(Field::generationMode, "Бинарная");
  EXPECT_EQ(window().settingsPage()->optionGenerationMode()->currentText(), "Бинарная");
}

TEST_F(FormBinding, ChangesAreAnnounced) {
  FormModel& form = window().form();
  // The spy records every changed signal with the field as its first argument. Only presence is
  // checked, not order or count.
  QSignalSpy spy(&form, &FormModel::changed);
  QTest::keyClicks(child<QLineEdit>(window().calibrationPage(), "FullEntry"), "5");
  form.setNumber(Field::requestLevel, 3);
  form.setText(Field::analogMinimum, "4.0");
  QList<Field> fields;
  for (const auto& args : spy) fields << args.at(0).value<Field>();
  EXPECT_TRUE(fields.contains(Field::fullValue));
  EXPECT_TRUE(fields.contains(Field::requestLevel));
  EXPECT_TRUE(fields.contains(Field::analogMinimum));
}

TEST(FieldNames, AreTheNamesOfTheValues) {
  // fieldName gives each field's own name string, and isNumberField tells number fields from text
  // ones.
  EXPECT_EQ(fieldName(Field::address), "valueIP");
  EXPECT_EQ(fieldName(Field::restorePassword), "PasswordEntry");
  EXPECT_EQ(fieldName(Field::range), "varD");
  EXPECT_EQ(fieldName(Field::requestSelfGeneration), "NewvarG");
  EXPECT_FALSE(isNumberField(Field::restorePassword));
  EXPECT_TRUE(isNumberField(Field::range));
}

}  // namespace
}  // namespace orv::test
