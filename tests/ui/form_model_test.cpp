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

TEST_F(FormBinding, SettingATextShowsItAndTypingChangesIt) {
  FormModel& form = window().form();
  auto* entry = child<QLineEdit>(window().settingsPage(), "IPEntry");
  form.setText(Field::valueIP, "12");
  EXPECT_EQ(entry->text(), "12");
  entry->clear();
  QTest::keyClicks(entry, "34");
  EXPECT_EQ(form.text(Field::valueIP), "34");
  EXPECT_EQ(form.number(Field::valueIP), 34);
}

TEST_F(FormBinding, NumbersAndTextsConvert) {
  FormModel& form = window().form();
  form.setNumber(Field::valueF, 16000);  // a text value stores the decimal text
  EXPECT_EQ(form.text(Field::valueF), "16000");
  form.setText(Field::valueE, "abc");
  EXPECT_EQ(form.number(Field::valueE), 0);
  form.setText(Field::NewvarT, "1");
  EXPECT_EQ(form.number(Field::NewvarT), 1);
  EXPECT_EQ(form.text(Field::NewvarT), "1");
  form.setNumber(Field::varMaxI, 2000);  // a value with no control
  EXPECT_EQ(form.text(Field::varMaxI), "2000");
  form.setText(Field::valueCOM, "COM3");
  EXPECT_EQ(form.text(Field::valueCOM), "COM3");
}

TEST_F(FormBinding, CheckButtonsStoreOneAndZero) {
  FormModel& form = window().form();
  auto* thermal = child<QCheckBox>(window().settingsPage(), "TermoCheckbutton");
  thermal->click();
  EXPECT_EQ(form.number(Field::varT), 1);
  thermal->click();
  EXPECT_EQ(form.number(Field::varT), 0);
  form.setNumber(Field::varT, 1);
  EXPECT_TRUE(thermal->isChecked());
}

TEST_F(FormBinding, RadioButtonsStoreTheirValueIntoTheGroup) {
  FormModel& form = window().form();
  auto* wide = child<QRadioButton>(window().settingsPage(), "Diapazon4095Radio");
  auto* narrow = child<QRadioButton>(window().settingsPage(), "Diapazon1023Radio");
  wide->click();
  EXPECT_EQ(form.number(Field::varD), 1);
  EXPECT_FALSE(narrow->isChecked());
  narrow->click();
  EXPECT_EQ(form.number(Field::varD), 0);
  form.setNumber(Field::varD, 1);
  EXPECT_TRUE(wide->isChecked());
  EXPECT_FALSE(narrow->isChecked());
  // A value of no radio selects none and is kept.
  form.setNumber(Field::varD, 5);
  EXPECT_FALSE(wide->isChecked());
  EXPECT_FALSE(narrow->isChecked());
  EXPECT_EQ(form.number(Field::varD), 5);
}

TEST_F(FormBinding, ComboBoxes) {
  FormModel& form = window().form();
  FlatCombo* filter = window().settingsPage()->optionFilter();
  form.setText(Field::varS, "Минимальная");
  EXPECT_EQ(filter->currentText(), "Минимальная");
  pickEntry(filter, "Отключена");
  EXPECT_EQ(form.text(Field::varS), "Отключена");

  // The speed reads as a number.
  pickEntry(window().settingsPage()->optionCOMSpeed(), "57600");
  EXPECT_EQ(form.number(Field::VarComSpeed), 57600);
  EXPECT_EQ(form.text(Field::VarComSpeed), "57600");
}

TEST_F(FormBinding, NewEntriesMakeTheFirstTheValue) {
  FormModel& form = window().form();
  form.setEntries(Field::comFWUP, {"COM3", "COM7"});
  EXPECT_EQ(form.text(Field::comFWUP), "COM3");
  EXPECT_EQ(form.entries(Field::comFWUP), (QStringList{"COM3", "COM7"}));
  form.setEntries(Field::comFWUP, {"Non COM"});
  EXPECT_EQ(form.text(Field::comFWUP), "Non COM");
  form.setEntries(Field::comFWUP, {});
  EXPECT_EQ(form.text(Field::comFWUP), "");
}

TEST_F(FormBinding, ComboHoldsATextThatIsNoEntry) {
  FormModel& form = window().form();
  form.setText(Field::varAutoGenType, "7");
  EXPECT_EQ(form.text(Field::varAutoGenType), "7");
  EXPECT_EQ(window().settingsPage()->optionTypeAutoGen()->currentIndex(), -1);
  form.setText(Field::varAutoGenType, "Бинарная");
  EXPECT_EQ(window().settingsPage()->optionTypeAutoGen()->currentText(), "Бинарная");
}

TEST_F(FormBinding, ChangesAreAnnounced) {
  FormModel& form = window().form();
  QSignalSpy spy(&form, &FormModel::changed);
  QTest::keyClicks(child<QLineEdit>(window().calibrationPage(), "FullEntry"), "5");
  form.setNumber(Field::Newlevel, 3);
  form.setText(Field::varMinA, "4.0");
  QList<Field> fields;
  for (const auto& args : spy) fields << args.at(0).value<Field>();
  EXPECT_TRUE(fields.contains(Field::valueF));
  EXPECT_TRUE(fields.contains(Field::Newlevel));
  EXPECT_TRUE(fields.contains(Field::varMinA));
}

TEST(FieldNames, AreTheNamesOfTheValues) {
  EXPECT_EQ(fieldName(Field::valueIP), "valueIP");
  EXPECT_EQ(fieldName(Field::PasswordEntry), "PasswordEntry");
  EXPECT_EQ(fieldName(Field::varD), "varD");
  EXPECT_EQ(fieldName(Field::NewvarG), "NewvarG");
  EXPECT_FALSE(isNumberField(Field::PasswordEntry));
  EXPECT_TRUE(isNumberField(Field::varD));
}

}  // namespace
}  // namespace orv::test
