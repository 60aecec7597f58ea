// The window without the mouse: shortcuts sent as key presses to the real window, Enter in the
// portion field, Ctrl+1 … Ctrl+4, and the Tab key walking every page in reading order.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QApplication>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/monitor.h"
#include "ui/exchange_log_window.h"
#include "ui/form_model.h"
#include "ui/tab_forms.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"
#include "ui/tab_order.h"
#include "ui/tank_table_actions.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// Builds a Monitor for each test with its data folder, file dialogs and focus set up, so that key
// presses sent to the main window act as a user's would.
class Keyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // XDG_DATA_HOME points into a temporary folder while the Monitor lives; its old value is kept
    // so TearDown can put it back.
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir_.filePath("data").toUtf8());
    Settings settings;
    settings.scanSystemPorts = false;
    monitor_ = std::make_unique<Monitor>(settings);
    // Both file hooks only record the requested title and return an empty QString, so a test can
    // tell which dialog a key asked for by reading fileDialogs.
    monitor_->tankFiles().setFileDialog([this](QWidget*, const TankFileRequest& request) {
      fileDialogs << request.title;
      return QString();
    });
    monitor_->tank().setSaveDialog([this](QWidget*, const TankSaveRequest& request) {
      fileDialogs << request.title;
      return QString();
    });
    // Window shortcuts reach the window only while it is active, so SetUp stops here if it never
    // becomes the active window.
    window().show();
    window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
  }
  void TearDown() override {
    // The Monitor is destroyed here while the temporary folder still exists; dir_ is declared
    // after monitor_, so the destructor would remove the folder first.
    monitor_.reset();
    qputenv("XDG_DATA_HOME", previousDataHome_);
  }

  MainWindow& window() const { return monitor_->window(); }
  void press(const QKeySequence& keys) { QTest::keySequence(&window(), keys); }

  QStringList fileDialogs;
  std::unique_ptr<Monitor> monitor_;

 private:
  QTemporaryDir dir_;
  QByteArray previousDataHome_;
};

struct ShortcutCase {
  const char* name;
  const char* keys;
  const char* objectName;  // the action or button it is shown on
  const char* dialogTitle;  // the file dialog it opens
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ShortcutCase& c, std::ostream* os) { *os << c.name; }

class FileShortcut : public Keyboard, public ::testing::WithParamInterface<ShortcutCase> {};

// The action must carry the shortcut, and the press must ask for exactly one dialog with the
// expected title; a second request, or none, fails the list comparison.
TEST_P(FileShortcut, OpensItsDialogAndIsShownInTheMenu) {
  const ShortcutCase& c = GetParam();
  auto* action = window().findChild<QAction*>(c.objectName);
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->shortcut(), QKeySequence(c.keys));
  press(QKeySequence(c.keys));
  EXPECT_EQ(fileDialogs, QStringList{QString::fromUtf8(c.dialogTitle)});
}

// The name generator gives each case its short name, as in
// Table/FileShortcut.OpensItsDialogAndIsShownInTheMenu/save.
INSTANTIATE_TEST_SUITE_P(
    Table, FileShortcut,
    ::testing::Values(ShortcutCase{"open", "Ctrl+O", "actionOpenTable", "Открытие таблицы калибровки"},
                      ShortcutCase{"save", "Ctrl+S", "actionSaveTable",
                                   "Сохранение таблицы калибровки датчика уровня топлива"},
                      ShortcutCase{"export", "Ctrl+E", "actionExportCsv", "Экспорт таблицы калибровки в CSV"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Keyboard, F5SearchesAndCtrlLOpensTheExchangeLog) {
  QPushButton* find = window().findButton();
  EXPECT_EQ(find->toolTip(), "Поиск устройства (F5)");
  QSignalSpy searched(find, &QPushButton::clicked);
  press(QKeySequence(Qt::Key_F5));
  // A button's shortcut presses it as a click would look: the press shows for a moment first.
  EXPECT_TRUE(QTest::qWaitFor([&] { return searched.count() == 1; }, 2000));

  auto* log = window().findChild<QAction*>("actionExchangeLog");
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->shortcut(), QKeySequence("Ctrl+L"));
  press(QKeySequence("Ctrl+L"));
  // The log window is looked up among the main window's children, so it has to be parented to it.
  auto* shown = window().findChild<ExchangeLogWindow*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->isVisible());
}

TEST_F(Keyboard, CtrlDigitsSwitchTheTabs) {
  TabForms* tabs = window().notebook();
  // The indices are visited out of order and end on 0, so every press moves to another tab; i = 3
  // presses Ctrl+4 and expects index 3 with the tooltip "Ctrl+4".
  for (int i : {2, 3, 1, 0}) {
    press(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key(Qt::Key_1 + i))));
    EXPECT_EQ(tabs->currentIndex(), i);
    EXPECT_EQ(tabs->tabToolTip(i), QStringLiteral("Ctrl+%1").arg(i + 1));
  }
}

TEST_F(Keyboard, EnterInThePortionFieldAddsTheRow) {
  monitor_->state().family = SensorFamily::Digital;
  monitor_->state().level = 1500;
  window().notebook()->setCurrentWidget(window().tankPage());
  auto* portion = window().tankPage()->findChild<QLineEdit*>("PortionEntry");
  ASSERT_NE(portion, nullptr);
  portion->setFocus();
  QTest::keyClicks(portion, "0");
  QTest::keyClick(portion, Qt::Key_Return);
  ASSERT_EQ(window().tankPage()->portionList()->count(), 1);
  // The row is the typed portion, then 17 spaces, then the level set above: "0", 17 spaces,
  // "1500".
  EXPECT_EQ(window().tankPage()->portionList()->item(0)->text(), "0" + QString(17, u' ') + "1500");
  EXPECT_EQ(window().tankPage()->addRowButton()->text(), "Добавить");
}

// Tab from the first control of each page visits every control once, row by row from the top and
// left to right within a row, for each family's layout.
class TabWalk : public Keyboard, public ::testing::WithParamInterface<SensorFamily> {};

TEST_P(TabWalk, FollowsTheReadingOrderOnEveryPage) {
  window().applyFamilyLayout(GetParam());
  TabForms* tabs = window().notebook();
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    QWidget* content = tabs->widget(page);
    // Every control the Tab key must reach; a group of radio buttons is one stop (the arrows move
    // within it), so radio buttons may be met but are not each required.
    QList<QWidget*> controls;
    // A control counts when it is visible on the page, enabled and takes Tab focus; the inner
    // editors of spin and combo boxes are left out because their box is the stop.
    for (QWidget* w : content->findChildren<QWidget*>())
      if (w->isVisibleTo(content) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
          !w->parentWidget()->inherits("QAbstractSpinBox") && !w->parentWidget()->inherits("QComboBox") &&
          !qobject_cast<QRadioButton*>(w))
        controls << w;
    ASSERT_FALSE(controls.isEmpty());
    // Positions are taken in the page's coordinates, so controls inside nested containers compare
    // alike.
    const auto place = [content](QWidget* w) { return w->mapTo(content, QPoint()); };
    // The start is the top-most control, and the left-most of those sharing that top.
    QWidget* first = *std::min_element(controls.begin(), controls.end(), [&](QWidget* a, QWidget* b) {
      const QPoint pa = place(a), pb = place(b);
      return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{first};
    // Bounded by twice the number of controls, so a Tab chain that neither returns to the first
    // control nor leaves the page still ends.
    for (int step = 0; step < 2 * controls.size(); ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      if (!now || !content->isAncestorOf(now) || now == first) break;  // the page is done
      const QPoint at = place(now), last = place(visited.back());
      // Tops differing by less than kSameRow pixels are one row; for example tops 40 and 44 are
      // one row when kSameRow is above 4, and then x must grow, otherwise y must.
      const bool sameRow = std::abs(at.y() - last.y()) < kSameRow;
      EXPECT_TRUE(sameRow ? at.x() > last.x() : at.y() > last.y())
          << "page " << page << ": " << visited.back()->objectName().toStdString() << " then "
          << now->objectName().toStdString();
      visited << now;
    }
    // Reaching is checked apart from order, so a control missing from the Tab chain is named even
    // when the visited ones are in order.
    for (QWidget* c : controls)
      EXPECT_TRUE(visited.contains(c)) << "page " << page << ": Tab never reaches " << c->objectName().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Families, TabWalk,
                         ::testing::Values(SensorFamily::Digital, SensorFamily::Addressed, SensorFamily::Analog),
                         [](const auto& p) {
                           switch (p.param) {
                             case SensorFamily::Digital: return std::string("digital");
                             case SensorFamily::Addressed: return std::string("addressed");
                             default: return std::string("analog");
                           }
                         });

}  // namespace
}  // namespace orv::test
