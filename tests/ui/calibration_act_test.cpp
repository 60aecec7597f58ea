// The calibration act as the customer gets it: written by the real writer and read back with
// poppler's pdftotext, pdfinfo and pdftoppm; the chart's scale as a table of tanks; the file name
// and the details dialog.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "pdf_tools.h"
#include "ui/act_chart.h"
#include "ui/act_details_dialog.h"
#include "ui/act_layout.h"
#include "ui/calibration_act.h"
#include "ui/calibration_act_actions.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// Fills every details field the act prints, and a fixed creation time that the short-act test
// expects to find printed in day.month.year hours:minutes form.
CalibrationAct actWithDetails() {
  CalibrationAct act;
  act.organisation = QStringLiteral("ООО «Топливный контроль»");
  act.technician = QStringLiteral("Петров И. С.");
  act.vehicle = QStringLiteral("КАМАЗ 65115");
  act.plate = QStringLiteral("А123ВС 77");
  act.tankVolume = QStringLiteral("350");
  act.note = QStringLiteral("Бак правый, датчик в центре");
  act.made = QDateTime(QDate(2026, 3, 14), QTime(9, 26));
  return act;
}

// Negative numbers among these fields print as a dash, because the sensor-line check in the
// short-act test turns a negative address or firmware into "—".
ActSensor digitalSensor() { return {SensorFamily::Digital, -1, 7, QStringLiteral("/dev/ttyUSB0"), "4095", "12"}; }
ActSensor addressedSensor() { return {SensorFamily::Addressed, 5, 23, QStringLiteral("/dev/ttyUSB0"), "3900", "40"}; }

// Whether a line of the text holds these words in this order, with only spaces between them.
bool hasLine(const QString& text, const QStringList& words) {
  // Each word is escaped so that characters such as the parentheses, dots or commas in the
  // captions are matched literally rather than read as regex syntax.
  QStringList escaped;
  for (const QString& w : words) escaped << QRegularExpression::escape(w);
  // The (^|\s) and (\s|$) ends make each end word stand whole, and MultilineOption makes ^ and $
  // match at every line. So {"2", "50", "1533"} matches "2 50 1533" but not "12 50 1533", because
  // the character before "2" must be a line start or whitespace.
  const QRegularExpression line(QStringLiteral("(^|\\s)") + escaped.join(QStringLiteral("\\s+")) + QStringLiteral("(\\s|$)"),
                                QRegularExpression::MultilineOption);
  return line.match(text).hasMatch();
}

// The table numbers its rows from 1, so index 0 is expected as "1".
QString rowNumber(std::size_t index) { return QString::number(index + 1); }

// Each test gets a fresh application check and its own temporary directory to write into.
class ActFile : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  // EXPECT_EQ rather than ASSERT keeps the test running after a failed write, so the reading
  // checks that follow also report what went wrong.
  QString write(const CalibrationAct& act, const QString& name = QStringLiteral("act.pdf")) {
    const QString path = dir.filePath(name);
    EXPECT_EQ(writeCalibrationAct(path, act), ActWriteError::None);
    return path;
  }
  // Removed with its contents when the fixture is destroyed, so every test starts from an empty
  // directory.
  QTemporaryDir dir;
};

struct ShortActCase {
  const char* name;
  std::vector<ActSensor> sensors;
  std::vector<ActRow> rows;
  // The (row index, sensor column) pairs for which actReadingFalls must be true and a "↓" must
  // follow the reading; every other cell must carry no mark.
  std::vector<std::pair<std::size_t, std::size_t>> marked;  // (row, sensor) not rising
};

TEST_F(ActFile, ShortActHoldsEveryFieldSensorAndRowAsText) {
  // Marks, worked through. In the one-sensor case, row 2 repeats 1533 and row 4 drops from 2071 to
  // 1990, so both fall. In the two-sensor case only row 2 of the second sensor falls, 1480 after
  // 1490. Its empty row 3 is not marked, and neither is 2561 after that gap.
  const std::vector<ShortActCase> cases{
      {"one sensor",
       {digitalSensor()},
       {{0, {1012}}, {50, {1533}}, {100, {1533}}, {150, {2071}}, {200, {1990}}, {250, {2604}}},
       {{2, 0}, {4, 0}}},
      {"two sensors",
       {addressedSensor(), {SensorFamily::Addressed, 6, -1, QStringLiteral("/dev/ttyUSB0"), "3800", "55"}},
       {{0, {1012, 987}}, {50, {1533, 1490}}, {100, {2055, 1480}}, {150, {2602, std::nullopt}}, {200, {3140, 2561}}},
       {{2, 1}}},
  };
  for (const ShortActCase& c : cases) {
    SCOPED_TRACE(c.name);
    CalibrationAct act = actWithDetails();
    act.sensors = c.sensors;
    act.rows = c.rows;
    const QString path = write(act);
    const QString text = pdfText(path);

    // pdfinfo reports one page, and 595 x 842 points is A4 portrait.
    EXPECT_EQ(pdfInfo(path, "Pages"), "1");
    EXPECT_TRUE(pdfInfo(path, "Page size").startsWith("595 x 842 pts")) << pdfInfo(path, "Page size").toStdString();
    EXPECT_TRUE(text.contains("Акт тарировки топливного бака")) << text.toStdString();
    EXPECT_TRUE(text.contains("14.03.2026 09:26"));
    for (const auto& [caption, value] :
         std::vector<std::pair<QString, QString>>{{"Организация:", act.organisation},
                                                  {"Техник:", act.technician},
                                                  {"Транспортное средство:", act.vehicle},
                                                  {"Госномер:", act.plate},
                                                  {"Объём бака, л:", act.tankVolume},
                                                  {"Примечание:", act.note}}) {
      EXPECT_TRUE(hasLine(text, {caption, value})) << caption.toStdString() << " " << value.toStdString();
    }
    for (std::size_t i = 0; i < act.sensors.size(); ++i) {
      const ActSensor& s = act.sensors[i];
      // Expected sensor line: "Датчик" with its 1-based number, the family name, the address and
      // firmware or a dash for each, then port, full and empty, in that order.
      EXPECT_TRUE(hasLine(text, {QStringLiteral("Датчик %1").arg(i + 1), actFamilyName(s.family),
                                 s.address < 0 ? "—" : QString::number(s.address),
                                 s.firmware < 0 ? "—" : QString::number(s.firmware), s.port, s.full, s.empty}))
          << "sensor " << i << "\n" << text.toStdString();
    }
    for (std::size_t r = 0; r < act.rows.size(); ++r) {
      // Row words are number, litres, then for each sensor the reading or "—" when it is absent,
      // with "↓" right after any reading that falls.
      QStringList words{rowNumber(r), QString::number(act.rows[r].litres)};
      for (std::size_t column = 0; column < act.sensors.size(); ++column) {
        const auto& reading = act.rows[r].readings[column];
        words << (reading ? QString::number(*reading) : QStringLiteral("—"));
        // std::pair{r, column} deduces a pair of size_t, the same type as the marked entries, so
        // find compares like with like.
        const bool marked = std::find(c.marked.begin(), c.marked.end(), std::pair{r, column}) != c.marked.end();
        EXPECT_EQ(actReadingFalls(act, r, column), marked) << "row " << r << " sensor " << column;
        if (marked) words << QStringLiteral("↓");
      }
      EXPECT_TRUE(hasLine(text, words)) << words.join(' ').toStdString() << "\n" << text.toStdString();
    }
    // The signature block puts the two captions side by side and prints the technician's name
    // after "(подпись) ".
    EXPECT_TRUE(text.contains(QRegularExpression("Техник\\s+Заказчик"))) << text.toStdString();
    EXPECT_TRUE(text.contains("(подпись) " + act.technician));
  }
}

// The rows of a long table: every one found on some page in order, the header on each page, the
// signatures after the last row.
TEST_F(ActFile, LongTableRunsOverPagesWithTheHeaderOnEach) {
  CalibrationAct act = actWithDetails();
  // Two addressed sensors, so every row carries two readings.
  act.sensors = {addressedSensor(), {SensorFamily::Addressed, 6, 23, QStringLiteral("/dev/ttyUSB0"), "4000", "0"}};
  constexpr int kRows = 200;
  // Litres climb by 25 and the readings by 13 and 14 a row, so no reading falls and no "↓" gets in
  // the way of the row check.
  for (int i = 0; i < kRows; ++i) act.rows.push_back({i * 25, {1000 + i * 13, 900 + i * 14}});
  const QString path = write(act);

  const int pages = pdfInfo(path, "Pages").toInt();
  // At 14 points a row, an A4 page takes between 40 and 60 rows: 4 to 6 pages with the heading.
  EXPECT_GE(pages, 4);
  EXPECT_LE(pages, 6);
  EXPECT_TRUE(pdfInfo(path, "Page size").startsWith("595 x 842 pts"));
  // Carried across pages, so every page must go on exactly where the previous one stopped.
  int next = 0;  // the next row expected
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const QString text = pdfText(path, page);
    EXPECT_TRUE(hasLine(text, {"№", "Литры", "Датчик 1", "Датчик 2"})) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Страница %1").arg(page)));
    const int first = next;
    // Rows are taken in order for as long as each one is found on this page; the first one missing
    // ends the page. A skipped or reordered row therefore leaves next short and fails the final
    // count.
    while (next < kRows) {
      const ActRow& row = act.rows[std::size_t(next)];
      if (!hasLine(text, {rowNumber(std::size_t(next)), QString::number(row.litres), QString::number(*row.readings[0]),
                          QString::number(*row.readings[1])}))
        break;
      ++next;
    }
    // Fails on a page that holds the header but no row of the table.
    EXPECT_GT(next, first) << "a page without rows";
  }
  // All 200 rows were found, each on some page.
  EXPECT_EQ(next, kRows);
  // The signature captions must be on the last page, after the final row.
  EXPECT_TRUE(pdfText(path, pages).contains("Заказчик"));
}

// Pixels of page 1 rendered at 50 dpi that are close to the colour.
int pixelsNear(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor p = image.pixelColor(x, y);
      // Manhattan distance over red, green and blue under 60 counts as near, which admits the
      // anti-aliased edges of a stroke.
      if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) + std::abs(p.blue() - colour.blue()) < 60)
        ++count;
    }
  }
  return count;
}

TEST_F(ActFile, ChartDrawsOneLinePerSensor) {
  struct Case {
    const char* name;
    std::vector<ActSensor> sensors;
  };
  for (const Case& c : std::vector<Case>{{"one sensor", {digitalSensor()}},
                                         {"two sensors", {addressedSensor(), addressedSensor()}}}) {
    SCOPED_TRACE(c.name);
    CalibrationAct act = actWithDetails();
    act.sensors = c.sensors;
    // 41 rows from 0 to 400 litres with readings that rise steadily, so each sensor draws one
    // diagonal across the plot.
    for (int i = 0; i <= 40; ++i) {
      std::vector<std::optional<std::int64_t>> readings{500 + i * 80};
      if (c.sensors.size() > 1) readings.push_back(300 + i * 70);
      act.rows.push_back({i * 10, readings});
    }
    const QString path = write(act);
    // Page 1 rendered at 50 dpi into a file under the fixture's directory.
    const QImage page = pdfPageImage(path, 1, 50, dir.filePath("page"));
    ASSERT_FALSE(page.isNull());
    // 595 points × 50 / 72 is about 413 pixels.
    EXPECT_NEAR(page.width(), 413, 2);  // A4 at 50 dpi
    // Both the first two styles are checked. With one sensor, column 1's colour must be missing
    // from the whole page, so no other element may be drawn in it.
    for (std::size_t column = 0; column < 2; ++column) {
      const int found = pixelsNear(page, act_layout::lineStyle(column).colour);
      // A diagonal across the plot is well over a hundred pixels long at this resolution, dashed or not.
      if (column < c.sensors.size())
        EXPECT_GT(found, 100) << "sensor " << column;
      else
        EXPECT_EQ(found, 0) << "a line for a sensor that is not there";
    }
  }
}

// However many sensors a line records, each one's line and legend stroke looks like no other's.
TEST(ActLayout, EverySensorLineHasALookOfItsOwn) {
  constexpr std::size_t kSensors = 256;  // every address a line can hold
  for (std::size_t a = 0; a < kSensors; ++a) {
    // Every pair among the 256, 32,640 in all, must differ in colour, dash or both.
    for (std::size_t b = a + 1; b < kSensors; ++b) {
      const auto first = act_layout::lineStyle(a);
      const auto second = act_layout::lineStyle(b);
      EXPECT_FALSE(first.colour == second.colour && first.dash == second.dash) << a << " and " << b;
    }
  }
  // Neighbours in the legend differ in colour and dash alike.
  for (std::size_t a = 0; a + 1 < 40; ++a) {
    EXPECT_NE(act_layout::lineStyle(a).colour, act_layout::lineStyle(a + 1).colour) << a;
    EXPECT_NE(act_layout::lineStyle(a).dash, act_layout::lineStyle(a + 1).dash) << a;
  }
}

TEST(ActLayout, ReadingsSplitIntoTablesOnlyWhenTheyDoNotFitSideBySide) {
  struct Case {
    std::size_t sensors;
    double room, needed;
    std::size_t perTable;
  };
  // The cases expect the fewest tables that fit, with sensors spread evenly over them. At 60 wide
  // in 400, six fit (360), so seven need two tables, ceil(7 / 2) = 4 each. Ten give 5 + 5, and
  // thirty-two need six tables of 6. If one reading is wider than the room, each table gets a
  // single sensor.
  const std::vector<Case> cases{
      {1, 400, 60, 1}, {4, 400, 60, 4}, {6, 400, 60, 6}, {7, 400, 60, 4},  // 7 = 4 + 3, not 6 + 1
      {10, 400, 60, 5}, {32, 400, 60, 6}, {3, 50, 60, 1},                  // narrower than one: one a table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sensors) + " sensors");
    const act_layout::TableSplit split = act_layout::tableSplit(c.sensors, c.room, c.needed);
    EXPECT_EQ(split.perTable, c.perTable);
    // The requested width is only promised when at least one reading fits.
    if (c.needed <= c.room) {
      EXPECT_GE(split.readingWidth, c.needed);
    }
    // A table's readings never exceed the room; 1e-9 absorbs floating-point rounding.
    EXPECT_LE(split.readingWidth * double(split.perTable), c.room + 1e-9);
    EXPECT_LE(split.readingWidth, act_layout::kMaxReadingWidth);
  }
}

// An act of many sensors, as pdftotext reads it: every reading a whole word, no word running into
// another, every word on the page, the legend included.
TEST_F(ActFile, ManySensorsKeepEveryNumberWholeAndOnThePage) {
  for (const std::size_t sensors : {1u, 4u, 5u, 10u, 17u, 40u}) {
    SCOPED_TRACE(std::to_string(sensors) + " sensors");
    CalibrationAct act = actWithDetails();
    for (std::size_t c = 0; c < sensors; ++c)
      act.sensors.push_back({SensorFamily::Addressed, int(c + 1), 23, QStringLiteral("/dev/ttyUSB0"), "65535", "1000"});
    // Five-digit readings, each one of its own; every third row falls, so the mark takes room too.
    constexpr int kRows = 12;
    for (int r = 0; r < kRows; ++r) {
      ActRow row{r * 1000, {}};
      // r % 3 == 2 reuses the value of row r − 2, so every third row drops below the row before
      // it. For example, row 1 is 60101 and row 2 is 60001. Adding c keeps the sensors apart, and
      // the largest value, 61140, still has five digits.
      for (std::size_t c = 0; c < sensors; ++c) row.readings.push_back(60001 + (r % 3 == 2 ? r - 2 : r) * 100 + int(c));
      act.rows.push_back(row);
    }
    const QString path = write(act, QStringLiteral("act-%1.pdf").arg(sensors));

    QStringList found;
    const int pages = pdfInfo(path, "Pages").toInt();
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) {
      const std::vector<PdfWord> words = pdfWords(path, page);
      for (std::size_t i = 0; i < words.size(); ++i) {
        const PdfWord& w = words[i];
        found << w.text;
        // Every word must stay inside the side margins and above the bottom of the page, with one
        // point of tolerance at the margins.
        EXPECT_GE(w.box.left(), act_layout::kMargin - 1) << w.text.toStdString() << " on page " << page;
        EXPECT_LE(w.box.right(), act_layout::kPageWidth - act_layout::kMargin + 1)
            << w.text.toStdString() << " on page " << page;
        EXPECT_LE(w.box.bottom(), act_layout::kPageHeight) << w.text.toStdString() << " on page " << page;
        // Two boxes may touch, but may not overlap by more than a point both across and down.
        for (std::size_t j = i + 1; j < words.size(); ++j) {
          const QRectF overlap = w.box.intersected(words[j].box);
          EXPECT_FALSE(overlap.width() > 1.0 && overlap.height() > 1.0)
              << w.text.toStdString() << " runs into " << words[j].text.toStdString() << " on page " << page;
        }
      }
    }
    for (int r = 0; r < kRows; ++r) {
      for (std::size_t c = 0; c < sensors; ++c) {
        const QString reading = QString::number(*act.rows[std::size_t(r)].readings[c]);
        EXPECT_TRUE(found.contains(reading)) << "row " << r << " sensor " << c << ": " << reading.toStdString();
      }
    }
    // Each sensor number must be found at least three times across all pages.
    for (std::size_t c = 1; c <= sensors; ++c)
      EXPECT_GE(found.count(QString::number(c)), 3) << "sensor " << c << " in the grid, the legend and a table";
  }
}

// A port name longer than its cell wraps inside it rather than being cut.
TEST_F(ActFile, LongPortNameIsPrintedWhole) {
  const QString port = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  CalibrationAct act = actWithDetails();
  act.sensors = {{SensorFamily::Digital, -1, 7, port, "4095", "12"}};
  act.rows = {{0, {1012}}, {50, {1533}}};
  const QString path = write(act);
  // Whitespace is stripped from the raw text so the pieces of a wrapped port name join back into
  // the whole name.
  QString raw = pdfRawText(path, 1);
  raw.remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_TRUE(raw.contains(port)) << raw.toStdString();
  // An ellipsis would mean the name was cut rather than wrapped.
  EXPECT_FALSE(raw.contains(QStringLiteral("…")));
  for (const PdfWord& w : pdfWords(path, 1))
    EXPECT_LE(w.box.right(), act_layout::kPageWidth - act_layout::kMargin + 1) << w.text.toStdString();
  // The row under the grid still reads as one line.
  EXPECT_TRUE(hasLine(pdfText(path), {"2", "50", "1533"}));
}

TEST(ActChart, NiceAxesCoverTheValuesWithRoundSteps) {
  struct Case {
    double min, max;
    int wanted;
    double low, high, step;
  };
  // Worked case: 1003..3987 with 8 wanted gives 1000..4000 in steps of 500, seven ticks. A single
  // value such as 7..7 is widened to 6..8 with step 1.
  const std::vector<Case> cases{
      {0, 50, 6, 0, 50, 10},       {0, 10000, 6, 0, 10000, 2000}, {1003, 3987, 8, 1000, 4000, 500},
      {0, 350, 6, 0, 400, 100},    {7, 7, 8, 6, 8, 1},            {0, 3, 8, 0, 3, 1},
      {12, 65535, 8, 0, 70000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    const ActAxis axis = niceAxis(c.min, c.max, c.wanted);
    EXPECT_DOUBLE_EQ(axis.low, c.low);
    EXPECT_DOUBLE_EQ(axis.high, c.high);
    EXPECT_DOUBLE_EQ(axis.step, c.step);
    const auto ticks = axis.ticks();
    // At most three ticks more than asked for, with the first tick on low and the last on high.
    EXPECT_LE(int(ticks.size()), c.wanted + 3);
    EXPECT_DOUBLE_EQ(ticks.front(), axis.low);
    EXPECT_DOUBLE_EQ(ticks.back(), axis.high);
  }
}

// Whatever the tank, every point lands in the box and the table fills most of it both ways.
TEST(ActChart, SmallAndLargeTanksFillTheSameBox) {
  struct Case {
    const char* name;
    std::int64_t portion;
    int rows;
    std::int64_t firstReading, readingRise;
  };
  // The same plot box serves every case.
  const QRectF plot = act_layout::chartPlot(200.0);
  for (const Case& c : std::vector<Case>{{"50 l", 5, 11, 1200, 240}, {"10,000 l", 250, 41, 15, 1600},
                                         {"one row", 0, 1, 2000, 0}}) {
    SCOPED_TRACE(c.name);
    CalibrationAct act;
    act.sensors = {digitalSensor(), digitalSensor()};
    for (int i = 0; i < c.rows; ++i)
      act.rows.push_back({i * c.portion, {c.firstReading + i * c.readingRise, c.firstReading + i * c.readingRise / 2}});
    const ActChartFrame frame = actChartFrame(act, plot);
    QRectF spanned;
    for (const ActRow& row : act.rows) {
      for (const auto& reading : row.readings) {
        // The reading is the first argument to point and the litres the second.
        const QPointF p = frame.point(double(*reading), double(row.litres));
        EXPECT_TRUE(plot.adjusted(-0.01, -0.01, 0.01, 0.01).contains(p)) << p.x() << "," << p.y();
        // A zero-sized QRectF is null and would be ignored by united, so each point becomes a tiny
        // rectangle.
        spanned = spanned.isNull() ? QRectF(p, QSizeF(0.001, 0.001)) : spanned.united(QRectF(p, QSizeF(0.001, 0.001)));
      }
    }
    // A single row gives a single point, which cannot span half the box.
    if (c.rows > 1) {
      EXPECT_GT(spanned.width(), plot.width() / 2);
      EXPECT_GT(spanned.height(), plot.height() / 2);
    }
  }
}

TEST(ActFileName, PlateBecomesASafeFileName) {
  const QDate day(2026, 12, 17);
  // The cases expect spaces dropped, a blank plate or ".." to leave only the day, path separators
  // and reserved characters to become "_", and "../x/y" to come out as "_x_y".
  const std::vector<std::pair<QString, QString>> cases{
      {"А123ВС 77", "act-А123ВС77-2026-12-17.pdf"},
      {"", "act-2026-12-17.pdf"},
      {"   ", "act-2026-12-17.pdf"},
      {"../x/y", "act-_x_y-2026-12-17.pdf"},
      {"a:b*c?\"<>|\\d", "act-a_b_c______d-2026-12-17.pdf"},
      {"..", "act-2026-12-17.pdf"},
  };
  for (const auto& [plate, name] : cases) EXPECT_EQ(actFileName(plate, day), name) << plate.toStdString();
}

TEST_F(ActFile, WriteToAPlaceThatTakesNoFileFails) {
  CalibrationAct act = actWithDetails();
  act.sensors = {digitalSensor()};
  act.rows = {{0, {100}}};
  // The parent directory does not exist, so the write has to fail.
  EXPECT_EQ(writeCalibrationAct(dir.filePath("missing/act.pdf"), act), ActWriteError::NotWritten);
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.pdf"));
  // A directory named like the file cannot be written over; the check after it confirms the
  // directory is left in place.
  EXPECT_EQ(writeCalibrationAct(dir.filePath("folder.pdf"), act), ActWriteError::NotWritten);
  EXPECT_TRUE(QFileInfo(dir.filePath("folder.pdf")).isDir());
}

TEST(ActDetailsDialog, EntriesAreCaptionedNamedAndReadBack) {
  ensureApplication();
  ActDetails preset;
  preset.organisation = QStringLiteral("ООО Ромашка");
  preset.technician = QStringLiteral("Сидоров");
  ActDetailsDialog dialog(preset);
  const std::vector<std::pair<QString, QString>> expected{
      {"Организация:", "actOrganisation"},        {"Техник:", "actTechnician"},
      {"Транспортное средство:", "actVehicle"},   {"Госномер:", "actPlate"},
      {"Объём бака, л:", "actTankVolume"},        {"Примечание:", "actNote"}};
  // entries() is expected in the same order as the captions listed above.
  const auto& entries = dialog.entries();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NE(entries[i], nullptr);
    EXPECT_EQ(entries[i]->objectName(), expected[i].second);
    QLabel* caption = nullptr;
    // A caption is the label whose buddy is the entry.
    for (QLabel* label : dialog.findChildren<QLabel*>())
      if (label->buddy() == entries[i]) caption = label;
    ASSERT_NE(caption, nullptr) << expected[i].second.toStdString();
    EXPECT_EQ(caption->text(), expected[i].first);
  }
  EXPECT_EQ(entries[0]->text(), preset.organisation);
  EXPECT_EQ(entries[1]->text(), preset.technician);
  EXPECT_TRUE(entries[2]->text().isEmpty());
  // details() is expected to trim the spaces around the plate.
  entries[3]->setText(QStringLiteral("  В456ОР 199 "));
  entries[4]->setText(QStringLiteral("500"));
  const ActDetails details = dialog.details();
  EXPECT_EQ(details.organisation, preset.organisation);
  EXPECT_EQ(details.plate, QStringLiteral("В456ОР 199"));
  EXPECT_EQ(details.tankVolume, QStringLiteral("500"));
}

}  // namespace
}  // namespace orv::test
