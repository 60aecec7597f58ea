// The menu bar: link speed for the next search, and the About box.

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "ui/form_model.h"
#include "ui/settings_page.h"
#include "ui/flat_combo.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

using Menu = WindowTest;

// The captions as shown: the accelerator's mark is no part of them.
QStringList texts(const QList<QAction*>& actions) {
  // QString(...) copies the text, so remove() does not touch the action. Dropping '&' makes "&Вид"
  // compare as "Вид".
  QStringList list;
  for (QAction* a : actions) list << QString(a->text()).remove(u'&');
  return list;
}

TEST_F(Menu, MenusAndEntriesInOrder) {
  // Four menus, in this order; Настройка holds only the speed submenu.
  EXPECT_EQ(texts(window().menuBar()->actions()), (QStringList{"Настройка", "Таблица", "Вид", "Справка"}));
  QMenu* settings = window().menuBar()->actions().at(0)->menu();
  EXPECT_EQ(texts(settings->actions()), QStringList{"Скорость COM подключения"});
  // Speeds are listed from fastest to slowest, so index 4 is 9600 and index 2 is 38400.
  EXPECT_EQ(texts(window().speedMenu()->actions()), (QStringList{"115200", "57600", "38400", "19200", "9600"}));
  EXPECT_FALSE(settings->isTearOffEnabled());
  EXPECT_FALSE(window().speedMenu()->isTearOffEnabled());
}

TEST_F(Menu, SpeedEntrySetsLabelAndValue) {
  // Triggering one speed entry updates three places together: the speed label, the form's
  // lineSpeed field and the settings page combo.
  QAction* entry = window().speedMenu()->actions().at(4);
  ASSERT_EQ(entry->text(), QStringLiteral("9600"));
  entry->trigger();
  EXPECT_EQ(window().label(Label::speed)->text(), QStringLiteral("9600"));
  EXPECT_EQ(window().form().number(Field::lineSpeed), 9600);
  EXPECT_EQ(window().settingsPage()->optionLineSpeed()->shownText(), QStringLiteral("9600"));
}

// After the addressed layout has left the box only "19200", a menu speed is still kept and shown.
TEST_F(Menu, SpeedEntryAfterEntriesWereReduced) {
  // The addressed layout leaves the combo with only 19200. Picking 38400 from the menu must still
  // store it, and the combo must show it once the digital layout brings its entries back.
  window().applyFamilyLayout(SensorFamily::Addressed);
  window().speedMenu()->actions().at(2)->trigger();
  EXPECT_EQ(window().form().number(Field::lineSpeed), 38400);
  window().applyFamilyLayout(SensorFamily::Digital);
  EXPECT_EQ(window().settingsPage()->optionLineSpeed()->shownText(), QStringLiteral("38400"));
}

TEST_F(Menu, AboutBox) {
  // The last menu is Справка, and its first entry opens the About box.
  QAction* about = window().menuBar()->actions().back()->menu()->actions().at(0);
  ASSERT_EQ(about->text(), QStringLiteral("О программе"));
  about->trigger();
  auto* box = window().findChild<QMessageBox*>("aboutBox");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("О программе"));
  EXPECT_EQ(box->icon(), QMessageBox::Information);
  EXPECT_EQ(box->text(),
            QStringLiteral("Программное обеспечение(ПО)Универсальный конфигуратор датчиков уровня топлива "
                           "разработано компанией Orvanta Данное ПО предназначено для проверки "
                           "работоспособности и настройки датчиков уровня топлива. Конфигуратор является "
                           "универсальным – совместим с датчиками уровня топлива различных производителей."));
  // Closed so that the box does not outlive the test's window.
  box->close();
}

}  // namespace
}  // namespace orv::test
