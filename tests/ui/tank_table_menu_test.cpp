// The "Таблица" menu and the start-up recovery offer of the wired monitor: files chosen and
// questions answered through the seams, rows checked in the real list and chart.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/monitor.h"
#include "calibration/tank_files.h"
#include "calibration/tank_recovery.h"
#include "ui/chart_canvas.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"
#include "ui/tank_table_actions.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

QString row(const QString& litres, int spaces, const QString& reading) {
  return litres + QString(spaces, u' ') + reading;
}

QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class TankTableMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // The recovery file goes under the user's data folder: a folder of this test's own.
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    Settings settings;
    settings.scanSystemPorts = false;
    monitor = std::make_unique<Monitor>(settings);
    monitor->setQuestion([this](QWidget*, const QString& title, const QString& text) {
      questions.push_back({title, text});
      return answer;
    });
    monitor->setMessage([this](QWidget*, const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    monitor->tankFiles().setFileDialog([this](QWidget*, const TankFileRequest& request) {
      requests.push_back(request);
      return chosen;
    });
    monitor->state().family = SensorFamily::Digital;
    window().form().setText(Field::maximum, "4095");
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  void TearDown() override {
    monitor.reset();
    qputenv("XDG_DATA_HOME", previousDataHome_);
  }

  MainWindow& window() const { return monitor->window(); }
  TankController& tank() const { return monitor->tank(); }
  QString recoveryPath() const { return tank().recovery()->path(); }
  const std::vector<ChartSegment>& segments() const { return window().tankPage()->chart()->segments(); }

  void addAt(int level, const QString& portion) {
    monitor->state().level = level;
    window().form().setText(Field::portionLitres, portion);
    QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  }
  void openFile(const QString& path) {
    chosen = path;
    window().actionOpenTable()->trigger();
  }

  QTemporaryDir dir;
  std::unique_ptr<Monitor> monitor;
  std::vector<std::pair<QString, QString>> questions;
  std::vector<std::pair<QString, QString>> messages;
  std::vector<TankFileRequest> requests;
  QString chosen;
  bool answer = false;

 private:
  QByteArray previousDataHome_;
};

TEST_F(TankTableMenu, MenusHoldTheTableEntriesAndTheLevelChart) {
  QStringList menus;
  for (QAction* a : window().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, (QStringList{"Настройка", "Таблица", "Вид", "Справка"}));
  QMenu* table = window().menuBar()->findChild<QMenu*>("menuTable");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->actions().size(), 2);
  EXPECT_EQ(table->actions()[0], window().actionOpenTable());
  EXPECT_EQ(window().actionOpenTable()->text(), "Открыть…");
  EXPECT_EQ(window().actionOpenTable()->objectName(), "actionOpenTable");
  EXPECT_EQ(window().actionExportCsv()->text(), "Экспорт CSV…");
  EXPECT_EQ(window().actionExportCsv()->objectName(), "actionExportCsv");
  ASSERT_EQ(window().viewMenu()->actions().size(), 2);
  EXPECT_EQ(window().viewMenu()->objectName(), "menuView");
  EXPECT_EQ(window().viewMenu()->actions()[0]->text(), "График уровня");
  EXPECT_EQ(window().viewMenu()->actions()[0]->objectName(), "actionLevelChart");
  EXPECT_EQ(window().viewMenu()->actions()[1]->objectName(), "actionExchangeLog");
  EXPECT_TRUE(recoveryPath().startsWith(dir.filePath("data"))) << recoveryPath().toStdString();
}

TEST_F(TankTableMenu, OpenedTableReplacesUnsavedRowsOnlyWhenAllowed) {
  addAt(700, "0");
  const QStringList saved{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2900")};
  const QString path = dir.filePath("table.txt");
  writeFile(path, tankFileText(saved));

  answer = false;
  openFile(path);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, TankFileRequest::Mode::Open);
  EXPECT_TRUE(requests[0].filters.join(' ').contains("*.csv"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].second, "Таблица тарирования не сохранена и будет потеряна.\nОткрыть другую таблицу?");
  EXPECT_EQ(tank().rows(), QStringList{row("0", 17, "700")});

  answer = true;
  openFile(path);
  EXPECT_EQ(tank().rows(), saved);
  EXPECT_EQ(window().tankPage()->addRowButton()->text(), "Добавить");
  ASSERT_EQ(segments().size(), 2u);
  EXPECT_NEAR(segments()[1].line.x2(), 2900 / 5.6 / 4.095, 1e-9);
  EXPECT_FALSE(QFile::exists(recoveryPath())) << "an opened table is on disk already";
  EXPECT_FALSE(tank().hasUnsavedRows());

  addAt(3500, "20");
  EXPECT_EQ(tank().rows().back(), row("120", 13, "3500"));
  EXPECT_TRUE(QFile::exists(recoveryPath()));

  // A saved table is replaced without a question.
  tank().setSaveDialog([&](QWidget*, const TankSaveRequest&) { return dir.filePath("second.txt"); });
  QTest::mouseClick(window().tankPage()->saveTableButton(), Qt::LeftButton);
  questions.clear();
  openFile(path);
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(tank().rows(), saved);
}

TEST_F(TankTableMenu, BadFileNamesItsLineAndChangesNothing) {
  addAt(700, "0");
  addAt(900, "10");
  const QStringList before = tank().rows();
  const std::size_t segmentsBefore = segments().size();
  const QString path = dir.filePath("bad.txt");
  writeFile(path, "0" + QByteArray(17, ' ') + "1000\n50 2000 x\n");

  answer = true;
  openFile(path);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].second, "Строка 2 не является строкой таблицы:\n50 2000 x\nТаблица не изменена.");
  EXPECT_TRUE(questions.empty()) << "nothing to ask about a file that is refused";
  EXPECT_EQ(tank().rows(), before);
  EXPECT_EQ(segments().size(), segmentsBefore);

  openFile(dir.filePath("missing.txt"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].second.startsWith("Не удалось прочитать файл")) << messages[1].second.toStdString();
  EXPECT_EQ(tank().rows(), before);

  messages.clear();
  openFile({});  // cancelled
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(tank().rows(), before);
}

TEST_F(TankTableMenu, CsvExportOpensBackAsTheSameTable) {
  addAt(1000, "0");
  addAt(2000, "50");
  addAt(2900, "50");
  const QStringList recorded = tank().rows();
  chosen = dir.filePath("table.csv");
  window().actionExportCsv()->trigger();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, TankFileRequest::Mode::Save);
  EXPECT_EQ(requests[0].defaultSuffix, "csv");
  EXPECT_EQ(contents(chosen), "litres;reading\r\n0;1000\r\n50;2000\r\n100;2900\r\n");
  EXPECT_TRUE(tank().hasUnsavedRows()) << "a CSV export is no save of the table";

  for (int i = 0; i < 3; ++i) QTest::mouseClick(window().tankPage()->deleteRowButton(), Qt::LeftButton);
  ASSERT_TRUE(tank().rows().isEmpty());
  openFile(chosen);
  EXPECT_EQ(tank().rows(), recorded);

  chosen = dir.filePath("no folder/table.csv");
  window().actionExportCsv()->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].second.startsWith("Не удалось записать файл")) << messages[0].second.toStdString();
}

TEST_F(TankTableMenu, StartUpOffersTheUnsavedRowsBack) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "1900")};
  ASSERT_TRUE(TankRecovery(recoveryPath()).write(rows, 4.095));

  answer = true;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].second, "Найдена несохранённая таблица тарирования (3 строк). Восстановить?");
  EXPECT_EQ(tank().rows(), rows);
  EXPECT_EQ(window().tankPage()->addRowButton()->text(), "Добавить");
  EXPECT_EQ(segments().size(), 2u);
  EXPECT_EQ(window().tankPage()->portionList()->item(2)->foreground().color(), QColor("#ff3c00"));
  EXPECT_TRUE(tank().hasUnsavedRows());
  EXPECT_TRUE(QFile::exists(recoveryPath()));
  window().notebook()->setCurrentWidget(window().tankPage());
  const QString folder = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(window().grab().save(QDir(folder).filePath("15_tank_recovered_falling_reading.png")));

  // Closing without saving, confirmed: nothing is offered at the next start.
  EXPECT_TRUE(window().close());
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_FALSE(QFile::exists(recoveryPath()));
}

TEST_F(TankTableMenu, DeclinedOrDamagedRecovery) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000")};
  ASSERT_TRUE(TankRecovery(recoveryPath()).write(rows, 4.095));
  answer = false;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(tank().rows().isEmpty());
  EXPECT_FALSE(QFile::exists(recoveryPath())) << "\"Нет\" discards the file";

  // Cut short inside its last row.
  const QByteArray whole = recoveryFileText(rows, 4.095);
  writeFile(recoveryPath(), whole.left(whole.size() - 4));
  answer = true;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].second,
            "Найдена несохранённая таблица тарирования (1 строк). Восстановить?\n"
            "Файл восстановления повреждён: отброшено строк: 1.");
  EXPECT_EQ(tank().rows(), QStringList{rows[0]});
  EXPECT_EQ(TankRecovery(recoveryPath()).read()->droppedLines, 0) << "written whole again";

  // Nothing to offer: no question.
  tank().discardRecovery();
  monitor->offerTankRecovery();
  EXPECT_EQ(questions.size(), 2u);
}

}  // namespace
}  // namespace orv::test
