/*
 * Tests TankController by pressing the buttons of a real TankPage while the test sets the sensor
 * level in AppState and the portion in the FormModel, as a technician and a live poll would. Each
 * test checks what a press leaves behind: the list rows (litres, padding spaces, reading), the
 * segments on the page's chart, the button colours, the rowRefused signal, diagnostics, the
 * recovery file and the save dialog's request. TankTab builds the page, controller and state in
 * the order they depend on each other. TankSaving adds a scripted save dialog that records each
 * request and returns a set answer.
 */
#include "ui/tank_controller.h"

#include <gtest/gtest.h>

#include <functional>

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "calibration/tank_recovery.h"
#include "link/app_state.h"
#include "link/diagnostics.h"
#include "ui/button_look.h"
#include "ui/chart_canvas.h"
#include "ui/form_model.h"
#include "ui/tank_page.h"
#include "ui/ui_fixture.h"

namespace orv {
namespace {

// Output type texts put in Field::outputType; with the Analog family they pick how the stored
// level is turned into a reading, as the 12000 and 575 rows below show.
const QString kAnalogText = QStringLiteral("Аналоговый");
const QString kFrequencyText = QStringLiteral("Частотный");

// Builds an expected list line. With four-digit readings the gap narrows by two per extra litre
// digit, 17 - 2 * (digits - 1), so "0" takes 17 spaces, "100" takes 13 and a nine-digit amount is
// left with one.
QString row(const QString& litres, int spaces, const QString& reading) {
  return litres + QString(spaces, u' ') + reading;
}

class TankTab : public ::testing::Test {
 protected:
  // The connected buttons and a Digital family with maximum 4095 give every test a scale under
  // which rows and segments can be added without further setup.
  TankTab() {
    page.show();
    controller->connectButtons();
    state.family = SensorFamily::Digital;
    form.setText(Field::maximum, "4095");
  }

  void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
  void add(const QString& portion) {
    form.setText(Field::portionLitres, portion);
    click(page.addRowButton());
  }
  // The level is set before the press because the press reads it at that moment.
  void addAt(int level, const QString& portion) {
    state.level = level;
    add(portion);
  }
  QStringList rows() const { return controller->rows(); }
  const std::vector<ChartSegment>& segments() const { return page.chart()->segments(); }
  QListWidget* list() const { return page.portionList(); }

  // The look of a table with no rows: the add button reads "Начать" and the delete button is
  // greyed in both states.
  void expectEmptyLook() const {
    EXPECT_EQ(page.addRowButton()->text(), "Начать");
    EXPECT_EQ(buttonBackground(page.addRowButton()), QColor("#0062ae"));
    EXPECT_EQ(buttonActiveBackground(page.addRowButton()), QColor("#2f3c8b"));
    EXPECT_EQ(buttonBackground(page.deleteRowButton()), QColor("#e3e4ee"));
    EXPECT_EQ(buttonActiveBackground(page.deleteRowButton()), QColor("#e3e4ee"));
  }
  // The look once a first row exists: "Добавить" in green and an orange delete button.
  void expectRecordingLook() const {
    EXPECT_EQ(page.addRowButton()->text(), "Добавить");
    EXPECT_TRUE(buttonBackground(page.addRowButton()).isValid());
    EXPECT_EQ(buttonBackground(page.addRowButton()), QColor("GREEN"));
    EXPECT_EQ(buttonActiveBackground(page.addRowButton()), QColor("#21b316"));
    EXPECT_EQ(buttonBackground(page.deleteRowButton()), QColor("#ff6f18"));
    EXPECT_EQ(buttonActiveBackground(page.deleteRowButton()), QColor("#ff2e18"));
  }

  // Declared first so the application object exists before the form, page and controller members
  // are built, since members are constructed in declaration order.
  struct Application {
    Application() { test::ensureApplication(); }
  } application;  // before any widget
  FormModel form;
  TankPage page{form};
  AppState state;
  // Built last so the page, form and state it refers to already exist; the page, as its parent,
  // deletes it.
  TankController* controller = new TankController(page, form, state);  // child of the page
};

// With no level read yet the press adds no row, keeps the portion text as typed and leaves the
// empty look.
TEST_F(TankTab, NoReadingYetDoesNothing) {
  add("5");
  EXPECT_TRUE(rows().isEmpty());
  EXPECT_EQ(form.text(Field::portionLitres), "5");
  expectEmptyLook();
}

// Each portion that is not plain digits, including signs, decimals and spaces, is rewritten to "0"
// and adds nothing; "0" itself is accepted for the first row.
TEST_F(TankTab, PortionThatIsNotDigitsBecomesZeroAndAddsNothing) {
  state.level = 1500;
  for (const char* portion : {"", "-1", "+5", "1.5", " 5", "5 ", "abc"}) {
    add(QString::fromUtf8(portion));
    EXPECT_EQ(form.text(Field::portionLitres), "0") << '"' << portion << '"';
    EXPECT_TRUE(rows().isEmpty()) << '"' << portion << '"';
  }
  add("0");
  ASSERT_EQ(rows().size(), 1);
  add("5 ");
  EXPECT_EQ(form.text(Field::portionLitres), "0");
  EXPECT_EQ(rows().size(), 1);
}

// The stored level is a percent for the Analog family: 50 % of 4.0..20.0 is 12.0, shown as 12000,
// and 25 % of 100..2000 is 575. Other families show the level as it is.
TEST_F(TankTab, FirstRowTakesTheReadingOfTheFamily) {
  struct Case {
    const char* name;
    SensorFamily family;
    QString outputType;
    int level;
    QString expected;  // empty: no row
  };
  const Case cases[] = {
      {"digital", SensorFamily::Digital, kAnalogText, 1500, row("0", 17, "1500")},
      {"addressed", SensorFamily::Addressed, QString(), 4095, row("0", 17, "4095")},
      {"analog output", SensorFamily::Analog, kAnalogText, 50, row("0", 13, "12000")},
      {"frequency output", SensorFamily::Analog, kFrequencyText, 25, row("0", 17, "575")},
      {"no family: reading as stored", SensorFamily::None, kAnalogText, 64, row("0", 17, "64")},
  };
  form.setText(Field::analogMinimum, "4.0");
  form.setText(Field::analogMaximum, "20.0");
  form.setText(Field::frequencyMinimum, "100");
  form.setText(Field::frequencyMaximum, "2000");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    state.family = c.family;
    form.setText(Field::outputType, c.outputType);
    addAt(c.level, "0");  // the first row takes no portion, so 0 is accepted
    EXPECT_EQ(rows(), QStringList{c.expected});
    // The conversion only shapes the row text; the level in AppState stays as read.
    EXPECT_EQ(state.level.load(), c.level);
    // Deleting the single row empties the table so the next case is again a first row.
    click(page.deleteRowButton());
  }
}

TEST_F(TankTab, FirstPressTurnsTheButtonsToRecording) {
  addAt(1500, "0");
  EXPECT_EQ(rows(), QStringList{row("0", 17, "1500")});
  EXPECT_EQ(controller->rowCount(), 1);
  expectRecordingLook();
  // A segment joins two rows, so a single row draws none.
  EXPECT_TRUE(segments().empty());
  EXPECT_TRUE(list()->selectedItems().isEmpty());
}

// With the analog limits left empty there is nothing to convert the percent with, so no row is
// taken.
TEST_F(TankTab, AnalogLimitsThatAreNoNumbersLeaveTheTableEmpty) {
  state.family = SensorFamily::Analog;
  form.setText(Field::outputType, kAnalogText);
  addAt(50, "0");
  EXPECT_TRUE(rows().isEmpty());
  expectEmptyLook();
}

TEST_F(TankTab, PortionZeroAfterTheFirstRowDoesNothing) {
  addAt(1000, "0");
  addAt(2000, "0");
  EXPECT_EQ(rows(), QStringList{row("0", 17, "1000")});
  EXPECT_EQ(form.text(Field::portionLitres), "0");
  EXPECT_TRUE(segments().empty());
}

// Portions accumulate into litres: 0, 50, 100, then 1000.
TEST_F(TankTab, PortionsAddUpAndNarrowTheSpacing) {
  addAt(1000, "0");
  addAt(2000, "50");
  addAt(2500, "50");
  addAt(4095, "900");
  EXPECT_EQ(rows(), (QStringList{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2500"),
                                 row("1000", 11, "4095")}));
  EXPECT_EQ(controller->rowCount(), 4);

  // One segment per added row, green to the second row, then alternating.
  ASSERT_EQ(segments().size(), 3u);
  // x is reading / scale / 5.6 with scale 4.095 (1000 → 43.61, 2000 → 87.21); y is 180 - litres /
  // 5, so 50 litres gives 170 and 900 litres reaches 0.
  const QLineF first = segments()[0].line;
  EXPECT_NEAR(first.x1(), 43.61, 0.01);
  EXPECT_DOUBLE_EQ(first.y1(), 180.0);
  EXPECT_NEAR(first.x2(), 87.21, 0.01);
  EXPECT_DOUBLE_EQ(first.y2(), 170.0);
  EXPECT_EQ(segments()[0].colour, QColor("GREEN"));
  EXPECT_EQ(segments()[1].colour, QColor("#ff6f18"));
  EXPECT_EQ(segments()[2].colour, QColor("GREEN"));
  EXPECT_DOUBLE_EQ(segments()[2].width, 2.0);
  EXPECT_EQ(segments()[1].line.p2(), segments()[2].line.p1());  // continues from the last row
  EXPECT_DOUBLE_EQ(segments()[2].line.y2(), -20.0);             // beyond 900 litres: off the canvas
}

// After 31 rows only the newest is selected and the list has scrolled so it is fully inside the
// viewport while row 0 lies above it.
TEST_F(TankTab, NewRowIsTheOnlySelectedOneAndScrolledIntoView) {
  addAt(1000, "0");
  for (int i = 1; i <= 30; ++i) addAt(1000 + i, "10");
  ASSERT_EQ(rows().size(), 31);
  const QList<QListWidgetItem*> selected = list()->selectedItems();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(list()->row(selected.front()), 30);
  const QRect shown = list()->visualItemRect(list()->item(30));
  const int height = list()->viewport()->height();
  EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < height) << shown.top() << ".." << shown.bottom();
  EXPECT_LT(list()->visualItemRect(list()->item(0)).bottom(), 0);  // the first rows scrolled away
}

// A maximum that is not a whole number, or is empty, refuses the second row; maximum 0 or no
// family still records the row but leaves the chart without a segment.
TEST_F(TankTab, ScaleDecidesWhetherARowAndSegmentAreAdded) {
  struct Case {
    const char* name;
    SensorFamily family;
    QString maxD;
    bool rowAdded;
    bool segmentDrawn;
  };
  const Case cases[] = {
      {"digital 4095", SensorFamily::Digital, "4095", true, true},
      {"maximum that is no whole number", SensorFamily::Digital, "40.95", false, false},
      {"empty maximum", SensorFamily::Addressed, "", false, false},
      {"maximum 0", SensorFamily::Digital, "0", true, false},
      {"no family", SensorFamily::None, "4095", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears whatever the previous case left so each case starts from an empty table.
    click(page.deleteRowButton());
    state.family = c.family;
    form.setText(Field::maximum, c.maxD);
    addAt(1000, "0");
    const std::size_t segmentsBefore = segments().size();
    addAt(2000, "50");
    EXPECT_EQ(rows().size(), c.rowAdded ? 2 : 1);
    EXPECT_EQ(segments().size(), segmentsBefore + (c.segmentDrawn ? 1 : 0));
    click(page.deleteRowButton());
  }
}

// The nine-digit amount leaves exactly one space; adding 1 makes ten digits, which would touch the
// reading, and a number beyond any integer type is refused too.
TEST_F(TankTab, LitresThatWouldTouchTheReadingAreRefused) {
  addAt(1500, "0");
  addAt(1500, "999999999");  // nine digits: one space left
  ASSERT_EQ(rows().size(), 2);
  EXPECT_EQ(rows().back(), row("999999999", 1, "1500"));
  addAt(1600, "1");  // ten digits would run into the reading
  EXPECT_EQ(rows().size(), 2);
  addAt(1600, "99999999999999999999999");  // more digits than any number holds
  EXPECT_EQ(rows().size(), 2);
}

// A press that adds no row says why, once, whatever the cause; one that adds a row says nothing.
TEST_F(TankTab, EveryPressThatAddsNoRowSaysWhy) {
  struct Case {
    const char* name;
    std::function<void()> setUp;  // then a press with `portion`
    QString portion;
    RowRefusalKind why;
  };
  // Fills the table to kMaxTankRows using the same spacing rule and sets a level so that only
  // fullness can be the cause of refusal.
  const auto fullTable = [this] {
    QStringList full;
    for (int i = 0; i < kMaxTankRows; ++i) {
      const QString litres = QString::number(i);
      full << row(litres, 17 - 2 * int(litres.size() - 1), QString::number(1000 + i));
    }
    controller->replaceRows(full, TankController::Origin::SavedFile, 0);
    state.level = 20000;
  };
  const Case cases[] = {
      {"no reading yet", [] {}, "0", RowRefusalKind::NoReading},
      {"portion no number", [this] { state.level = 1000; }, "x", RowRefusalKind::PortionNotNumber},
      {"portion 0 after the first row", [this] { addAt(1000, "0"); }, "0", RowRefusalKind::PortionZero},
      {"analog limits no numbers",
       [this] {
         state.family = SensorFamily::Analog;
         form.setText(Field::outputType, kAnalogText);
         state.level = 50;
       },
       "0", RowRefusalKind::FormNotNumbers},
      {"maximum no number",
       [this] {
         addAt(1000, "0");
         form.setText(Field::maximum, "40.95");
       },
       "10", RowRefusalKind::FormNotNumbers},
      {"litres too long",
       [this] {
         addAt(1000, "0");
         addAt(1000, "999999999");
       },
       "1", RowRefusalKind::RowTooLong},
      {"table full", fullTable, "1", RowRefusalKind::TableFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from an empty table, Digital family, no level, maximum 4095 and no output
    // type, so its setUp alone decides the refusal.
    controller->replaceRows({}, TankController::Origin::SavedFile, 0);
    state.family = SensorFamily::Digital;
    state.level = kNoLevel;
    form.setText(Field::maximum, "4095");
    form.setText(Field::outputType, QString());
    c.setUp();
    const int before = controller->rowCount();
    // The spy starts after setUp so rows added or refused while preparing the case are not
    // counted.
    QSignalSpy said(controller, &TankController::rowRefused);
    add(c.portion);
    EXPECT_EQ(controller->rowCount(), before);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said.front().front().toString(), rowRefusalText(RowRefusal{c.why}));
  }
  // Presses that do add rows must emit nothing.
  controller->replaceRows({}, TankController::Origin::SavedFile, 0);
  QSignalSpy said(controller, &TankController::rowRefused);
  addAt(1000, "0");
  addAt(1100, "10");
  EXPECT_EQ(controller->rowCount(), 2);
  EXPECT_TRUE(said.isEmpty());
}

// An analog press holds the button for at least a second; a click fired 200 ms into that hold
// reaches the button but is not recorded as a row.
TEST_F(TankTab, AnalogRowsHoldOneSecondAndConvertTheStoredPercentEachTime) {
  state.family = SensorFamily::Analog;
  form.setText(Field::outputType, kAnalogText);
  form.setText(Field::analogMinimum, "4.0");
  form.setText(Field::analogMaximum, "20.0");
  addAt(50, "0");

  // A press that reaches the button while the first one holds is not a second row.
  int pressesDuringHold = 0;
  QTimer::singleShot(200, [&] {
    ++pressesDuringHold;
    click(page.addRowButton());
  });
  QElapsedTimer elapsed;
  elapsed.start();
  add("10");
  EXPECT_GE(elapsed.elapsed(), 1000);
  EXPECT_EQ(pressesDuringHold, 1);
  EXPECT_EQ(rows().size(), 2);

  // The level is still the 50 % stored value, so each new row converts it again to 12000 rather
  // than reusing an earlier result.
  add("10");  // right after: converted from the stored percent again
  EXPECT_EQ(rows(), (QStringList{row("0", 13, "12000"), row("10", 11, "12000"), row("20", 11, "12000")}));
  EXPECT_EQ(state.level.load(), 50);
  ASSERT_EQ(segments().size(), 2u);
  EXPECT_NEAR(segments()[0].line.x1(), 12000 / 5.6 / 20, 1e-9);
}

TEST_F(TankTab, DeletingToEmptyStartsANewTableOnACleanChart) {
  // Deleting from an empty table is harmless and keeps the empty look.
  click(page.deleteRowButton());  // nothing to delete
  expectEmptyLook();
  EXPECT_EQ(controller->rowCount(), 0);

  addAt(1000, "0");
  addAt(2000, "50");
  addAt(3000, "50");
  click(page.deleteRowButton());
  EXPECT_EQ(rows().size(), 2);
  expectRecordingLook();
  EXPECT_EQ(segments().size(), 2u) << "a deleted row's segment stays until the table is empty";
  // The new litres build on the last remaining row, 50, so a portion of 10 gives 60.
  addAt(2500, "10");  // continues from the row that is last now
  EXPECT_EQ(rows().back(), row("60", 15, "2500"));

  for (int i = 0; i < 3; ++i) click(page.deleteRowButton());
  EXPECT_TRUE(rows().isEmpty());
  expectEmptyLook();
  EXPECT_TRUE(segments().empty()) << "no row is left to draw the old curve from";

  // Once empty, the next press is a first row again, so its portion is ignored and its litres are
  // 0.
  addAt(500, "70");  // a first press again: the portion plays no part
  EXPECT_EQ(rows(), QStringList{row("0", 17, "500")});
  expectRecordingLook();
  addAt(700, "20");
  ASSERT_EQ(segments().size(), 1u);
  EXPECT_DOUBLE_EQ(segments()[0].line.y1(), 180.0);
  EXPECT_EQ(segments()[0].colour, QColor("GREEN"));
}

// Readings not above the previous row are coloured red and logged but still kept; the log numbers
// rows from 1, so list items 2 and 3 are "row 3" and "row 4".
TEST_F(TankTab, ReadingThatDoesNotGrowIsMarkedAndReportedButKept) {
  DiagnosticCapture diagnostics;
  addAt(1000, "0");
  addAt(2000, "50");
  addAt(2000, "50");  // the same reading: the portion was not seen
  addAt(1900, "50");
  const QColor red("#ff3c00");
  const QRect selectedRow = list()->visualItemRect(list()->item(3));
  // Samples the pixel at the selected row's left edge to show the red mark survives the selection
  // highlight.
  EXPECT_EQ(test::pixelAt(list()->viewport(), {selectedRow.left() + 1, selectedRow.center().y()}), red)
      << "the new row is selected and still shows its mark";
  addAt(2500, "50");
  ASSERT_EQ(rows().size(), 5);
  const bool marked[] = {false, false, true, true, false};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(list()->item(i)->foreground().color() == red, marked[i]) << "row " << i;
  }
  EXPECT_TRUE(diagnostics.contains("tank row 3: reading 2000 not above the previous 2000"));
  EXPECT_TRUE(diagnostics.contains("tank row 4: reading 1900 not above the previous 2000"));
  EXPECT_EQ(diagnostics.lines().size(), 2u);
}

// Every change reaches the recovery file before the handler returns; a saved table needs none.
TEST_F(TankTab, EveryChangeIsInTheRecoveryFileAtOnce) {
  QTemporaryDir dir;
  controller->keepRecovery(dir.filePath("tank-recovery"));
  const QString path = controller->recovery()->path();
  // An absent or unreadable file counts as no rows, so comparisons after a save or delete stay
  // meaningful.
  const auto recovered = [&] {
    const auto table = readRecoveryFile(path);
    return table ? table->rows : QStringList();
  };

  addAt(1000, "0");
  EXPECT_EQ(recovered(), rows());
  addAt(2000, "50");
  EXPECT_EQ(recovered(), rows());
  EXPECT_DOUBLE_EQ(readRecoveryFile(path)->chartScale, 4.095);
  click(page.deleteRowButton());
  EXPECT_EQ(recovered(), QStringList{row("0", 17, "1000")});

  controller->setSaveDialog([&](QWidget*, const TankSaveRequest&) { return dir.filePath("table.txt"); });
  click(page.saveTableButton());
  // A successful save removes the recovery file.
  EXPECT_FALSE(QFile::exists(path)) << "a saved table leaves nothing to recover";
  addAt(3000, "10");
  EXPECT_EQ(recovered(), rows()) << "rows added after a save are unsaved again";
  click(page.deleteRowButton());
  // Deleting the only unsaved row returns the table to the saved state, and the file is removed
  // again.
  EXPECT_FALSE(QFile::exists(path)) << "back to what was saved";
}

TEST_F(TankTab, ReplacedRowsContinueMarkAndRedraw) {
  addAt(500, "0");
  addAt(600, "10");
  ASSERT_EQ(segments().size(), 1u);

  const QStringList opened{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "1500")};
  // Replacing rows from a saved file counts as saved, marks the falling 1500, and redraws from
  // scratch: three rows give two segments.
  controller->replaceRows(opened, TankController::Origin::SavedFile, 4.095);
  EXPECT_EQ(rows(), opened);
  expectRecordingLook();
  EXPECT_FALSE(controller->hasUnsavedRows());
  EXPECT_EQ(list()->item(2)->foreground().color(), QColor("#ff3c00"));
  ASSERT_EQ(segments().size(), 2u) << "the old chart goes, one segment per opened row";
  EXPECT_NEAR(segments()[0].line.x1(), 43.61, 0.01);
  EXPECT_EQ(segments()[0].colour, QColor("GREEN"));
  EXPECT_EQ(segments()[1].colour, QColor("#ff6f18"));

  addAt(3000, "25");  // continues from the last opened row
  EXPECT_EQ(rows().back(), row("125", 13, "3000"));
  EXPECT_EQ(segments().size(), 3u);
  EXPECT_TRUE(controller->hasUnsavedRows());

  controller->replaceRows({}, TankController::Origin::SavedFile, 4.095);
  expectEmptyLook();
  EXPECT_TRUE(segments().empty());
  // Recovered rows count as unsaved, and a scale of 0 draws no segments.
  controller->replaceRows(opened, TankController::Origin::Recovered, 0.0);
  EXPECT_TRUE(controller->hasUnsavedRows()) << "recovered rows were never saved";
  EXPECT_TRUE(segments().empty()) << "no scale, no segments";
}

// The dialog stub records each request and returns the answer; an empty answer stands for a
// cancelled dialog.
class TankSaving : public TankTab {
 protected:
  TankSaving() {
    controller->setSaveDialog([this](QWidget*, const TankSaveRequest& request) {
      asked.push_back(request);
      return answer;
    });
  }
  // Returns "<missing>" when the file cannot be opened so a comparison fails visibly instead of
  // matching empty content.
  static QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }

  QTemporaryDir dir;
  QString answer;
  std::vector<TankSaveRequest> asked;
  DiagnosticCapture diagnostics;
};

TEST_F(TankSaving, ConfirmedNameGetsTheRowsAndTheDialogIsAskedProperly) {
  addAt(1000, "0");
  addAt(2000, "50");
  answer = dir.filePath("table.txt");
  click(page.saveTableButton());

  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].title, "Сохранение таблицы калибровки датчика уровня топлива");
  // The suggested name is "table" followed by today's date in ISO form.
  EXPECT_EQ(asked[0].initialName, "table" + QDate::currentDate().toString("yyyy-MM-dd"));
  EXPECT_EQ(asked[0].defaultSuffix, "txt");
  EXPECT_EQ(asked[0].filters, (QStringList{"Text files (*.txt)", "All files (*.*)"}));

  // Rows are written as Latin-1, joined by the platform's line ending, with no ending after the
  // last row.
  QByteArray expected = row("0", 17, "1000").toLatin1();
#ifdef Q_OS_WIN
  expected += "\r\n";
#else
  expected += "\n";
#endif
  expected += row("50", 15, "2000").toLatin1();
  EXPECT_EQ(contents(answer), expected);
  EXPECT_EQ(rows().size(), 2);
}

TEST_F(TankSaving, CancelledDialogWritesNothing) {
  addAt(1000, "0");
  answer.clear();
  click(page.saveTableButton());
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_TRUE(QDir(dir.path()).isEmpty());
  // A cancelled dialog writes no file, logs "file not found" and leaves the rows unsaved.
  EXPECT_TRUE(diagnostics.contains("file not found"));
  EXPECT_TRUE(controller->hasUnsavedRows());
  EXPECT_EQ(rows().size(), 1);
}

TEST_F(TankSaving, UnsavedRowsFollowChangesSinceTheLastSave) {
  EXPECT_FALSE(controller->hasUnsavedRows());
  addAt(1000, "0");
  EXPECT_TRUE(controller->hasUnsavedRows());

  answer = dir.filePath("table.txt");
  click(page.saveTableButton());
  EXPECT_FALSE(controller->hasUnsavedRows());

  addAt(2000, "50");
  EXPECT_TRUE(controller->hasUnsavedRows());
  click(page.saveTableButton());
  EXPECT_FALSE(controller->hasUnsavedRows());

  // Deleting a saved row counts as an unsaved change.
  click(page.deleteRowButton());
  EXPECT_TRUE(controller->hasUnsavedRows());

  // A save that fails keeps the question.
  answer = dir.filePath("no such folder/table.txt");
  click(page.saveTableButton());
  EXPECT_TRUE(controller->hasUnsavedRows());

  // Deleted down to nothing, a saved table has nothing left to lose.
  click(page.deleteRowButton());
  EXPECT_FALSE(controller->hasUnsavedRows());
}

}  // namespace
}  // namespace orv
