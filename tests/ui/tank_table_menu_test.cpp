// The "Таблица" menu and the start-up recovery offer of the wired monitor: files chosen and
// questions answered through the seams, rows checked in the real list and chart.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
#include "ui/table_sensors.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"
#include "ui/tank_table_actions.h"
#include "support/file_size_limit.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

QString row(const QString& litres, int spaces, const QString& reading) {
  return litres + QString(spaces, u' ') + reading;
}

// Returns "<missing>" when the file cannot be opened, so a comparison with expected file text
// fails with a readable value rather than an empty one.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE in a void helper only returns from this helper; the calling test goes on, and its
// later checks on the file are what fail.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class TankTableMenu : public ::testing::Test {
 protected:
  // The order matters: the data folder must point at this test's directory before the Monitor is
  // built, because the first test checks that the recovery path lies under dir/data.
  void SetUp() override {
    ensureApplication();
    // The recovery file goes under the user's data folder: a folder of this test's own.
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    Settings settings;
    settings.scanSystemPorts = false;
    monitor = std::make_unique<Monitor>(settings);
    // The question seam records each title and text together with the SafeAnswer the monitor marks
    // for Enter, then returns the test's current `answer` instead of showing a dialog.
    monitor->setQuestion([this](QWidget*, const QString& title, const QString& text, SafeAnswer keepsWork) {
      questions.push_back({title, text});
      keepingAnswers.push_back(keepsWork);
      return answer;
    });
    monitor->setMessage([this](QWidget*, const QString& title, const QString& text) {
      messages.push_back({title, text});
    });
    // The file dialog seam records each request and returns `chosen`; an empty `chosen` acts as a
    // cancelled dialog.
    monitor->tankFiles().setFileDialog([this](QWidget*, const TankFileRequest& request) {
      requests.push_back(request);
      return chosen;
    });
    // The second monitor in EachRunningMonitorKeepsItsOwnRecoveryFile gets the same family and
    // maximum before it adds a row.
    monitor->state().family = SensorFamily::Digital;
    window().form().setText(Field::maximum, "4095");
    window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
  }

  void TearDown() override {
    // The monitor is destroyed before the old XDG_DATA_HOME is restored, so nothing it does on the
    // way out sees another data folder.
    monitor.reset();
    qputenv("XDG_DATA_HOME", previousDataHome_);
  }

  MainWindow& window() const { return monitor->window(); }
  TankController& tank() const { return monitor->tank(); }
  QString recoveryPath() const { return tank().recovery()->path(); }
  QString recoveryFolder() const { return tank().recovery()->folder(); }
  // The recovery file of a monitor that ended without saving: no live monitor holds it.
  QString leaveOrphan(const QStringList& rows) const {
    // A second TankRecovery in the same folder writes its own file; `ended` is destroyed on
    // return, which leaves a file that offerTankRecovery treats as another monitor's leftover. The
    // returned path lets tests check that the file is gone afterwards.
    TankRecovery ended(recoveryFolder());
    EXPECT_EQ(ended.write(rows, 4.095), RecoveryWriteError::None);
    return ended.path();
  }
  const std::vector<ChartSegment>& segments() const { return window().tankPage()->chart()->segments(); }

  // The level becomes the row's reading and the portion is added to the last litres value. For
  // example, portions "0", "50", "50" at 1000, 2000, 2900 give the rows 0/1000, 50/2000, 100/2900
  // seen in the CSV test.
  void addAt(int level, const QString& portion) {
    monitor->state().level = level;
    window().form().setText(Field::portionLitres, portion);
    QTest::mouseClick(window().tankPage()->addRowButton(), Qt::LeftButton);
  }
  // Goes through the menu action, so the dialog seam, the unsaved question and the parse errors
  // all run as they would for a user.
  void openFile(const QString& path) {
    chosen = path;
    window().actionOpenTable()->trigger();
  }

  QTemporaryDir dir;
  std::unique_ptr<Monitor> monitor;
  std::vector<std::pair<QString, QString>> questions;
  // Indices line up with `questions`, since both are pushed in the same seam call.
  std::vector<SafeAnswer> keepingAnswers;  // per question, the answer Enter gives
  std::vector<std::pair<QString, QString>> messages;
  std::vector<TankFileRequest> requests;
  QString chosen;
  bool answer = false;

 private:
  QByteArray previousDataHome_;
};

TEST_F(TankTableMenu, MenusHoldTheTableEntriesAndTheLevelChart) {
  QStringList menus;
  // Mnemonic markers are stripped so the comparison sees only the visible titles.
  for (QAction* a : window().menuBar()->actions()) menus << QString(a->text()).remove(u'&');
  EXPECT_EQ(menus, (QStringList{"Настройка", "Таблица", "Вид", "Справка"}));
  QMenu* table = window().menuBar()->findChild<QMenu*>("menuTable");
  ASSERT_NE(table, nullptr);
  QStringList entries, texts;
  for (QAction* a : table->actions()) {
    entries << a->objectName();
    texts << a->text();
  }
  EXPECT_EQ(entries, (QStringList{"actionOpenTable", "actionSaveTable", "actionExportCsv", "actionTableSensors",
                                  "actionAutoRecord", "actionAutoRecordParameters", "actionCalibrationAct"}));
  EXPECT_EQ(texts, (QStringList{"Открыть…", "Сохранить…", "Экспорт CSV…", "Датчики таблицы…",
                                "Автоматическая запись", "Параметры записи…", "Акт тарировки…"}));
  // These checks pin the window's accessors to the very QAction objects in the menu, so tests that
  // trigger an accessor exercise the menu entry itself.
  EXPECT_EQ(table->actions()[0], window().actionOpenTable());
  EXPECT_EQ(table->actions()[1], window().actionSaveTable());
  EXPECT_EQ(table->actions()[2], window().actionExportCsv());
  EXPECT_EQ(table->actions()[3], window().actionTableSensors());
  EXPECT_EQ(table->actions()[4], window().actionAutoRecord());
  EXPECT_EQ(table->actions()[5], window().actionAutoRecordParameters());
  EXPECT_EQ(table->actions()[6], window().actionCalibrationAct());
  EXPECT_TRUE(window().actionAutoRecord()->isCheckable());
  EXPECT_FALSE(window().actionAutoRecord()->isChecked());
  // The two windows, then a separator and the language choice.
  ASSERT_EQ(window().viewMenu()->actions().size(), 4);
  EXPECT_EQ(window().viewMenu()->objectName(), "menuView");
  EXPECT_EQ(window().viewMenu()->actions()[0]->text(), "График уровня");
  EXPECT_EQ(window().viewMenu()->actions()[0]->objectName(), "actionLevelChart");
  EXPECT_EQ(window().viewMenu()->actions()[1]->objectName(), "actionExchangeLog");
  EXPECT_TRUE(window().viewMenu()->actions()[2]->isSeparator());
  ASSERT_NE(window().viewMenu()->actions()[3]->menu(), nullptr);
  EXPECT_EQ(window().viewMenu()->actions()[3]->menu()->objectName(), "menuLanguage");
  EXPECT_TRUE(recoveryPath().startsWith(dir.filePath("data"))) << recoveryPath().toStdString();
}

TEST_F(TankTableMenu, OpenedTableReplacesUnsavedRowsOnlyWhenAllowed) {
  addAt(700, "0");
  // row("50", 15, "2000") is "50" followed by fifteen spaces and "2000"; tankFileText turns these
  // rows into the file text that openFile parses.
  const QStringList saved{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2900")};
  const QString path = dir.filePath("table.txt");
  writeFile(path, tankFileText(saved));

  // With `answer` false the question is declined, so the single unsaved row at 700 must survive
  // the open.
  answer = false;
  openFile(path);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, TankFileRequest::Mode::Open);
  EXPECT_TRUE(requests[0].filters.join(' ').contains("*.csv"));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].second, "Таблица тарирования не сохранена и будет потеряна.\nОткрыть другую таблицу?");
  EXPECT_EQ(keepingAnswers[0], SafeAnswer::No) << "Enter keeps the rows in the list";
  EXPECT_EQ(tank().rows(), QStringList{row("0", 17, "700")});

  answer = true;
  openFile(path);
  // The second open is allowed, and the file's three rows replace the list; three rows draw two
  // chart segments.
  EXPECT_EQ(tank().rows(), saved);
  EXPECT_EQ(window().tankPage()->addRowButton()->text(), "Добавить");
  ASSERT_EQ(segments().size(), 2u);
  EXPECT_NEAR(segments()[1].line.x2(), 2900 / 5.6 / 4.095, 1e-9);
  // A table just read from disk needs no recovery copy, so the file is removed and the table
  // counts as saved.
  EXPECT_FALSE(QFile::exists(recoveryPath())) << "an opened table is on disk already";
  EXPECT_FALSE(tank().hasUnsavedRows());

  // A portion of 20 after the opened 100 gives litres 120. This first change makes the table
  // unsaved again and writes a recovery file.
  addAt(3500, "20");
  EXPECT_EQ(tank().rows().back(), row("120", 13, "3500"));
  EXPECT_TRUE(QFile::exists(recoveryPath()));

  // A saved table is replaced without a question.
  tank().setSaveDialog([&](QWidget*, const TankSaveRequest&) { return dir.filePath("second.txt"); });
  // Saving to second.txt through the save seam marks the rows saved, which is why the next open
  // asks nothing.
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

  // A missing path is reported as a read failure, and the rows stay as they were.
  openFile(dir.filePath("missing.txt"));
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[1].second.startsWith("Не удалось прочитать файл")) << messages[1].second.toStdString();
  EXPECT_EQ(tank().rows(), before);

  messages.clear();
  // An empty choice is a cancel: no message and no change.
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
  // The CSV export writes one header row, then one row per table row, with ';' separators and CRLF
  // line ends; the litres are the running totals 0, 50, 100.
  window().actionExportCsv()->trigger();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, TankFileRequest::Mode::Save);
  EXPECT_EQ(requests[0].defaultSuffix, "csv");
  EXPECT_EQ(contents(chosen), "litres;reading\r\n0;1000\r\n50;2000\r\n100;2900\r\n");
  EXPECT_FALSE(tank().hasUnsavedRows()) << "the CSV holds the whole table and opens back";
  EXPECT_FALSE(QFile::exists(recoveryPath()));

  // Three deletes remove every row; reopening the exported CSV must give back the identical row
  // texts, which shows the round trip loses nothing.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(window().tankPage()->deleteRowButton(), Qt::LeftButton);
  ASSERT_TRUE(tank().rows().isEmpty());
  openFile(chosen);
  EXPECT_EQ(tank().rows(), recorded);

  // The folder does not exist, so the write fails and the user gets a message.
  chosen = dir.filePath("no folder/table.csv");
  window().actionExportCsv()->trigger();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].second.startsWith("Не удалось записать файл")) << messages[0].second.toStdString();
}

TEST_F(TankTableMenu, StartUpOffersTheUnsavedRowsBack) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "1900")};
  const QString orphan = leaveOrphan(rows);

  answer = true;
  // Called directly, as the monitor would do at start-up; `answer` true takes the rows back.
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].second,
            "Найдена несохранённая таблица тарирования (3 строки). Восстановить?\n"
            "Ответ «Нет» удалит эти строки безвозвратно.");
  EXPECT_EQ(keepingAnswers[0], SafeAnswer::Yes) << "Enter takes the rows back";
  EXPECT_EQ(tank().rows(), rows);
  EXPECT_EQ(window().tankPage()->addRowButton()->text(), "Добавить");
  EXPECT_EQ(segments().size(), 2u);
  EXPECT_EQ(window().tankPage()->portionList()->item(2)->foreground().color(), QColor("#ff3c00"));
  EXPECT_TRUE(tank().hasUnsavedRows());
  EXPECT_TRUE(QFile::exists(recoveryPath()));
  // The taken rows are written to this monitor's own file before the orphan is deleted, so a crash
  // in between cannot lose them.
  EXPECT_FALSE(QFile::exists(orphan)) << "its rows live on in this monitor's own file";
  window().notebook()->setCurrentWidget(window().tankPage());
  // Screenshots go to the folder named by the environment variable, or build/screenshots when it
  // is unset.
  const QString folder = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(window().grab().save(QDir(folder).filePath("15_tank_recovered_falling_reading.png")));

  // Closing without saving, confirmed: nothing is offered at the next start.
  EXPECT_TRUE(window().close());
  // Closing unsaved rows asks a second question; `answer` is still true, so the close goes ahead
  // and the recovery file is removed.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(keepingAnswers[1], SafeAnswer::No) << "Enter keeps the window and its rows";
  EXPECT_FALSE(QFile::exists(recoveryPath()));
}

TEST_F(TankTableMenu, DeclinedOrDamagedRecovery) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000")};
  const QString declined = leaveOrphan(rows);
  answer = false;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_TRUE(tank().rows().isEmpty());
  // Declining is final: the orphan is deleted and nothing is loaded.
  EXPECT_FALSE(QFile::exists(declined)) << "\"Нет\" discards the file";

  // Cut short inside its last row.
  const QString damaged = leaveOrphan(rows);
  const QByteArray whole = recoveryFileText(rows, 4.095);
  // Cutting 4 bytes leaves the last row incomplete, so reading keeps 1 row and counts 1 dropped
  // line, and the offer reports both numbers.
  writeFile(damaged, whole.left(whole.size() - 4));
  answer = true;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[1].second,
            "Найдена несохранённая таблица тарирования (1 строка). Восстановить?\n"
            "Файл восстановления повреждён: отброшено строк: 1.\n"
            "Ответ «Нет» удалит эти строки безвозвратно.");
  EXPECT_EQ(tank().rows(), QStringList{rows[0]});
  // Taking the surviving row rewrites this monitor's file from scratch, so it reads back with no
  // dropped lines.
  EXPECT_EQ(readRecoveryFile(recoveryPath())->droppedLines, 0) << "written whole again";

  // Nothing to offer: no question.
  tank().discardRecovery();
  // After discardRecovery nothing is left to offer, so the question count stays at 2.
  monitor->offerTankRecovery();
  EXPECT_EQ(questions.size(), 2u);
}

// What a next start would be offered: a monitor started after this one, answering "Нет".
std::vector<QString> offeredToANextMonitor() {
  // The next monitor starts in the same data folder. Since it answers "Нет", any file it is
  // offered is deleted, so a call both checks and clears what a later start would find.
  Settings settings;
  settings.scanSystemPorts = false;
  Monitor next(settings);
  std::vector<QString> offered;
  next.setQuestion([&](QWidget*, const QString&, const QString& text, SafeAnswer) {
    offered.push_back(text);
    return false;
  });
  next.offerTankRecovery();
  return offered;
}

// A table of two sensors is saved whole by its CSV alone: from then on nothing is offered, and the
// close asks nothing. Its text file holds one column, so that save leaves the table unsaved.
TEST_F(TankTableMenu, TwoSensorTableWrittenWholeIsNotOfferedAgain) {
  const QString opened = dir.filePath("two.csv");
  // Two reading columns make the table's sensor columns not single, which the checks below rely
  // on.
  writeFile(opened, "litres;reading_3;reading_5\r\n0;1000;900\r\n50;2000;1800\r\n100;2900;2700\r\n");
  openFile(opened);
  ASSERT_EQ(tank().rowCount(), 3);
  ASSERT_FALSE(monitor->tableSensors().columns().single());
  EXPECT_FALSE(QFile::exists(recoveryPath()));

  // Deleting one row makes the table unsaved, and the recovery file records the two-column layout
  // along with the rows.
  QTest::mouseClick(window().tankPage()->deleteRowButton(), Qt::LeftButton);
  EXPECT_TRUE(tank().hasUnsavedRows());
  ASSERT_TRUE(readRecoveryFile(recoveryPath()).has_value());
  EXPECT_EQ(readRecoveryFile(recoveryPath())->columns, monitor->tableSensors().columns());

  tank().setSaveDialog([&](QWidget*, const TankSaveRequest&) { return dir.filePath("two.txt"); });
  QTest::mouseClick(window().tankPage()->saveTableButton(), Qt::LeftButton);
  // The text format holds one reading column, so saving there cannot cover the second sensor and
  // the table stays unsaved.
  EXPECT_TRUE(tank().hasUnsavedRows()) << "the text file lost the second sensor's column";
  EXPECT_TRUE(QFile::exists(recoveryPath()));

  chosen = dir.filePath("export.csv");
  window().actionExportCsv()->trigger();
  // Only two rows remain after the delete; the CSV keeps both sensor columns, so this export
  // counts as a full save.
  EXPECT_EQ(contents(chosen), "litres;reading_3;reading_5\r\n0;1000;900\r\n50;2000;1800\r\n");
  EXPECT_FALSE(tank().hasUnsavedRows());
  EXPECT_FALSE(QFile::exists(recoveryPath()));

  EXPECT_TRUE(window().close());
  EXPECT_TRUE(questions.empty());
  EXPECT_TRUE(offeredToANextMonitor().empty());
}

// Tables opened from files are on disk already: closing asks nothing and leaves nothing behind,
// whichever file came first (the further sensors' empty columns hold nothing to keep).
TEST_F(TankTableMenu, OpenedTablesLeaveNothingToOffer) {
  const QString two = dir.filePath("two.csv");
  writeFile(two, "litres;reading_3;reading_5\r\n0;1000;900\r\n50;2000;1800\r\n");
  const QString one = dir.filePath("one.csv");
  writeFile(one, "litres;reading\r\n0;1000\r\n50;2000\r\n");
  // Opening two, then one, then two again checks that a switch in either direction between layouts
  // leaves no recovery file.
  for (const QString& path : {two, one, two}) {
    SCOPED_TRACE(path.toStdString());
    openFile(path);
    EXPECT_EQ(tank().rowCount(), 2);
    EXPECT_FALSE(tank().hasUnsavedRows());
    EXPECT_FALSE(QFile::exists(recoveryPath()));
  }
  openFile(one);
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(questions.empty());
  // Checks the whole folder, not only this monitor's path, so no file of any name is left for a
  // later start.
  EXPECT_TRUE(QDir(recoveryFolder()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(offeredToANextMonitor().empty());
}

// Every row deleted: the chart is clean and the close has nothing to ask about.
TEST_F(TankTableMenu, EmptiedTableClosesWithoutAQuestion) {
  const QString path = dir.filePath("table.txt");
  writeFile(path, tankFileText({row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2900")}));
  openFile(path);
  addAt(3500, "20");
  ASSERT_EQ(segments().size(), 3u);
  // Four deletes remove the three opened rows and the added one; an empty table counts as saved.
  for (int i = 0; i < 4; ++i) QTest::mouseClick(window().tankPage()->deleteRowButton(), Qt::LeftButton);
  EXPECT_TRUE(segments().empty());
  EXPECT_FALSE(tank().hasUnsavedRows());
  EXPECT_FALSE(QFile::exists(recoveryPath()));
  EXPECT_TRUE(window().close());
  EXPECT_TRUE(questions.empty());
}

// The single file of an earlier version, in its old place, is offered once like any other: taken
// or refused, it is not offered again, and it goes only once its rows are in this run's own file.
TEST_F(TankTableMenu, EarlierVersionsRecoveryFileIsOfferedOnce) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000")};
  const QString earlier = earlierRecoveryPath(recoveryFolder());
  // The earlier file sits beside the recovery folder, in its parent, as tank-recovery.txt.
  EXPECT_EQ(earlier, QFileInfo(recoveryFolder()).path() + "/tank-recovery.txt") << "where it always was";
  struct Case {
    const char* name;
    bool answer;
    QStringList taken;
  };
  // Each case rewrites the earlier file and runs one offer; "declined" leaves the list empty, and
  // "taken" loads both rows.
  const Case cases[] = {{"declined", false, {}}, {"taken", true, rows}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(earlier).path()));
    writeFile(earlier, recoveryFileText(rows, 4.095));
    questions.clear();
    answer = c.answer;
    monitor->offerTankRecovery();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].second.startsWith("Найдена несохранённая таблица тарирования (2 строки)."));
    EXPECT_EQ(tank().rows(), c.taken);
    EXPECT_FALSE(QFile::exists(earlier));
    // After the offer the earlier file is gone and the taken rows sit in a file that a live
    // monitor holds, so a next monitor finds nothing.
    EXPECT_TRUE(offeredToANextMonitor().empty());
    questions.clear();
    monitor->offerTankRecovery();
    EXPECT_TRUE(questions.empty()) << "offered once";
  }
  // By now the taken case has copied both rows into this run's file.
  EXPECT_EQ(readRecoveryFile(recoveryPath())->rows, rows) << "the taken rows live on in this run's file";
}

// Taken while this run's own file cannot be written, the earlier file stays for the next start.
TEST_F(TankTableMenu, EarlierFileStaysUntilItsRowsAreKeptElsewhere) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000")};
  const QString earlier = earlierRecoveryPath(recoveryFolder());
  ASSERT_TRUE(QDir().mkpath(QFileInfo(earlier).path()));
  writeFile(earlier, recoveryFileText(rows, 4.095));
  // A folder where this run's file would go: the write fails, the claim of other files does not.
  ASSERT_TRUE(QDir().mkpath(recoveryPath()));
  answer = true;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(tank().rows(), rows);
  // The rows are loaded but not kept on disk, so the earlier file must stay until they are.
  EXPECT_FALSE(tank().recoveryKept());
  ASSERT_TRUE(QDir(recoveryPath()).removeRecursively());
  // Destroying the monitor without saving stands in for a crash; the earlier file remains, and the
  // next monitor is offered it once.
  monitor.reset();  // ends, as a crash would
  EXPECT_EQ(offeredToANextMonitor().size(), 1u);
}

// A file left behind when writing had failed holds an older table: the offer says so.
TEST_F(TankTableMenu, StaleRecoveryIsOfferedAsOutOfDate) {
  const QStringList rows{row("0", 17, "1000"), row("50", 15, "2000")};
  const QString orphan = leaveOrphan(rows);
  // chopped(4) drops ".txt", so "x.txt" becomes "x.stale.txt"; that name marks the file as out of
  // date in the offer.
  ASSERT_TRUE(QFile::rename(orphan, orphan.chopped(4) + ".stale.txt"));
  answer = true;
  monitor->offerTankRecovery();
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].second,
            "Найдена несохранённая таблица тарирования (2 строки). Восстановить?\n"
            "Файл восстановления устарел: последние изменения таблицы в него не записаны.\n"
            "Ответ «Нет» удалит эти строки безвозвратно.");
  EXPECT_EQ(tank().rows(), rows);
}

// Two monitors at once (a second window, or "--demo" beside a real one) each keep their own file:
// neither is offered, overwrites or deletes the other's rows; a third, started after the second
// ended without saving, is offered the second's rows only.
TEST_F(TankTableMenu, EachRunningMonitorKeepsItsOwnRecoveryFile) {
  addAt(1000, "0");
  addAt(2000, "10");
  const QStringList first = tank().rows();

  Settings settings;
  settings.scanSystemPorts = false;
  auto second = std::make_unique<Monitor>(settings);
  std::vector<QString> secondQuestions;
  second->setQuestion([&](QWidget*, const QString&, const QString& text, SafeAnswer) {
    secondQuestions.push_back(text);
    return false;  // "Нет" would delete what it is asked about
  });
  // The first monitor is still alive, so its file is held and the second has nothing to offer.
  second->offerTankRecovery();
  EXPECT_TRUE(secondQuestions.empty()) << "the first monitor's rows are not the second's to offer";
  EXPECT_EQ(readRecoveryFile(recoveryPath())->rows, first);

  second->state().family = SensorFamily::Digital;
  second->window().form().setText(Field::maximum, "4095");
  second->state().level = 3000;
  second->window().form().setText(Field::portionLitres, "0");
  second->window().tankPage()->addRowButton()->click();
  // Each monitor writes its own path, so the second's first row cannot overwrite the first's two
  // rows.
  const QString secondPath = second->tank().recovery()->path();
  EXPECT_NE(secondPath, recoveryPath());
  EXPECT_EQ(readRecoveryFile(secondPath)->rows, QStringList{row("0", 17, "3000")});
  EXPECT_EQ(readRecoveryFile(recoveryPath())->rows, first) << "the last writer does not win";

  second.reset();  // ends without saving, as a crash would
  Monitor third(settings);
  std::vector<QString> thirdQuestions;
  third.setQuestion([&](QWidget*, const QString&, const QString& text, SafeAnswer) {
    thirdQuestions.push_back(text);
    return true;
  });
  // The second's file is now an orphan, while the first's is still held; the third is offered only
  // the second's single row.
  third.offerTankRecovery();
  ASSERT_EQ(thirdQuestions.size(), 1u);
  EXPECT_EQ(third.tank().rows(), QStringList{row("0", 17, "3000")});
  EXPECT_FALSE(QFile::exists(secondPath));
  EXPECT_EQ(readRecoveryFile(recoveryPath())->rows, first) << "the first monitor's file is untouched";
  EXPECT_TRUE(questions.empty());
  // Discarding clears the third monitor's copy of the taken row before the test ends.
  third.tank().discardRecovery();
}

// A full disk: told once, tried again on every change, and told when it works again.
TEST_F(TankTableMenu, FailedRecoveryWritesAreToldOnceAndTheirEndToo) {
  addAt(1000, "0");
  {
    // While `full` is in scope, the file size limit makes the recovery writes for both rows fail;
    // leaving the block lifts the limit.
    const FileSizeLimit full(64);
    ASSERT_TRUE(full.applied());
    addAt(2000, "10");
    addAt(3000, "10");
  }
  // Two failed writes produce a single message: the failure is told once, not on every change.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].first, "Файл восстановления");
  EXPECT_EQ(messages[0].second,
            "Таблица тарирования больше не сохраняется на диск на случай сбоя: не удалось записать файл " +
                recoveryPath() +
                ".\nЗапись будет повторяться при каждом изменении таблицы. Сохраните таблицу, чтобы не потерять её.");
  EXPECT_FALSE(tank().recoveryKept());

  // The first change after the limit is lifted writes the whole table again and tells the user
  // that recovery works again.
  addAt(4000, "10");
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].second, "Таблица тарирования снова сохраняется на диск на случай сбоя.");
  EXPECT_EQ(readRecoveryFile(recoveryPath())->rows, tank().rows());
}

// Files no tank table can be are refused before they freeze the window, and a long refused line
// is quoted only in part.
TEST_F(TankTableMenu, OversizedFilesAndLongLinesAreRefusedBriefly) {
  addAt(700, "0");
  const QStringList before = tank().rows();
  struct Case {
    const char* name;
    QByteArray bytes;
    QString message;
  };
  QByteArray manyRows;
  // The loop runs from 0 to kMaxTankRows inclusive, so it writes exactly one row more than the
  // limit allows.
  for (int i = 0; i <= kMaxTankRows; ++i) manyRows += QByteArray::number(i) + " 1\n";
  const QByteArray longLine = "0 1000\n" + QByteArray(100000, 'x') + "\n";
  const QString path = dir.filePath("big.txt");
  const Case cases[] = {
      {"over the size limit", QByteArray(kMaxTankFileBytes + 1, '1'),
       "Файл больше 1 МБ: это не таблица тарирования.\n" + path + "\nТаблица не изменена."},
      {"one row too many", manyRows,
       "В файле больше 10000 строк: это не таблица тарирования.\n" + path + "\nТаблица не изменена."},
      {"a long bad line", longLine,
       "Строка 2 не является строкой таблицы:\n" + QString(80, u'x') + "…\nТаблица не изменена."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    writeFile(path, c.bytes);
    openFile(path);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, c.message);
    EXPECT_EQ(tank().rows(), before);
  }

  // The largest table opens whole, its last row selected and in view.
  QStringList largest;
  // Exactly kMaxTankRows rows, the largest table allowed, with litres equal to i and readings of
  // 1000 + i.
  for (int i = 0; i < kMaxTankRows; ++i) largest << tankRowText({std::int64_t(i), 1000 + i}, kRowSpacingBase);
  writeFile(path, tankFileText(largest));
  messages.clear();
  answer = true;
  openFile(path);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(tank().rows(), largest);
  QListWidget* list = window().tankPage()->portionList();
  EXPECT_EQ(list->currentRow(), kMaxTankRows - 1);
  EXPECT_EQ(list->selectedItems().size(), 1);
  // Consecutive rows draw one segment each, so N rows give N − 1 segments, the same as 3 rows
  // giving 2 earlier.
  EXPECT_EQ(segments().size(), std::size_t(kMaxTankRows - 1));

  // And takes no row more.
  addAt(20000, "10");
  EXPECT_EQ(tank().rowCount(), kMaxTankRows);
}

}  // namespace
}  // namespace orv::test
