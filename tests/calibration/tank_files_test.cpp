// Opening saved tables (text and CSV), the CSV for the platforms, the atomic write, and the rule
// that marks readings not growing with the litres.

#include "calibration/tank_files.h"
#include "link/atomic_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/file_size_limit.h"

namespace orv {
namespace {

// Builds a row as the table list shows it: litres, padding, reading. In the expected texts the
// padding drops by two spaces for each further digit of litres, e.g. 17 before "0" and 15 before
// "50" at kRowSpacingBase.
QString row(const QString& litres, int spaces, const QString& reading) {
  return litres + QString(spaces, u' ') + reading;
}

// A file that cannot be opened reads as "<missing>", so a comparison fails visibly instead of
// matching an empty table.
QByteArray contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Readings grow with the litres, and the largest, 4095, is what fittedChartScale is checked
// against at the end.
const std::vector<TankRow> kRows{{0, 1000}, {50, 2000}, {100, 2900}, {1000, 4095}};

TEST(TankFileOpen, SavedTextComesBackLineForLine) {
  const QStringList saved{row("0", 17, "1000"), row("50", 15, "2000"), row("100", 13, "2900"),
                          row("1000", 11, "4095")};
  // Both spacing bases are tried, because a saved text file must come back with its lines exactly
  // as written whatever base is passed.
  for (int base : {kRowSpacingBase, kRowSpacingBaseAnalog}) {
    const OpenedTable table = parseTankFile(tankFileText(saved), base);
    ASSERT_TRUE(table.ok()) << table.badLine;
    EXPECT_EQ(table.texts, saved) << "saved lines keep their spacing whatever the family now";
    EXPECT_EQ(table.rows, kRows);
  }
}

TEST(TankFileOpen, ExportedCsvComesBackAsRowsAtTheCurrentSpacing) {
  const QByteArray csv = tankCsvText(kRows);
  EXPECT_EQ(csv, "litres;reading\r\n0;1000\r\n50;2000\r\n100;2900\r\n1000;4095\r\n");
  // A CSV carries no spacing, so its texts are rebuilt at the base passed in: with
  // kRowSpacingBaseAnalog that is 13 spaces after "0" and 7 after "1000".
  const OpenedTable table = parseTankFile(csv, kRowSpacingBaseAnalog);
  ASSERT_TRUE(table.ok()) << table.badLine;
  EXPECT_EQ(table.rows, kRows);
  EXPECT_EQ(table.texts.front(), row("0", 13, "1000"));
  EXPECT_EQ(table.texts.back(), row("1000", 7, "4095"));
}

TEST(TankFileOpen, CsvVariantsThatPlatformsAndSpreadsheetsWrite) {
  struct Case {
    const char* name;
    QByteArray bytes;
  };
  // Each variant (separator, header language, byte order mark, line breaks, quotes, blanks) must
  // give the same two rows and the same texts at kRowSpacingBase.
  const Case cases[] = {
      {"semicolon, no header", "0;1000\n50;2000\n"},
      {"comma with header", "litres,reading\n0,1000\n50,2000"},
      {"tab with Russian header", "Литры\tПоказания\n0\t1000\n50\t2000\n"},
      {"CR LF, byte order mark, blank lines at the end", "\xEF\xBB\xBFlitres;reading\r\n0;1000\r\n50;2000\r\n\r\n"},
      {"quoted fields and blanks", "\"0\" ; \"1000\"\n 50;2000 \n"},
      {"lone CR line breaks", "litres;reading\r0;1000\r50;2000\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedTable table = parseTankFile(c.bytes, kRowSpacingBase);
    ASSERT_TRUE(table.ok()) << table.badLine << ": " << table.badText.toStdString();
    EXPECT_EQ(table.rows, (std::vector<TankRow>{{0, 1000}, {50, 2000}}));
    EXPECT_EQ(table.texts, (QStringList{row("0", 17, "1000"), row("50", 15, "2000")}));
  }
}

TEST(TankFileOpen, EmptyFileIsAnEmptyTable) {
  // No bytes, a lone line break and a header alone all open as a valid table with no rows.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("\n"), QByteArray("litres;reading\r\n")}) {
    const OpenedTable table = parseTankFile(bytes, kRowSpacingBase);
    EXPECT_TRUE(table.ok()) << bytes.toStdString();
    EXPECT_TRUE(table.rows.empty()) << bytes.toStdString();
  }
}

TEST(TankFileOpen, FirstLineThatIsNoRowIsNamed) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int badLine;
    QString badText;
  };
  // badLine counts from 1 and includes a header line; badText is the line as written without its
  // break, so an empty line inside reports "" and the short line after a lone CR reports "5".
  const Case cases[] = {
      {"text row without reading", "0" + QByteArray(17, ' ') + "1000\n50\n", 2, "50"},
      {"empty line inside", "0 1000\n\n50 2000", 2, ""},
      {"letters in a text file", "0 1000\n50 20O0\n", 2, "50 20O0"},
      {"leading space", " 0 1000\n", 1, " 0 1000"},
      {"three CSV fields", "0;1000\n50;2000;7\n", 2, "50;2000;7"},
      {"short second line", "litres;reading\r\n0\r\n50;2000\r\n", 2, "0"},
      {"short second line after a lone CR", "0;1000\r5\r50;2000\r", 2, "5"},
      {"decimal litres", "litres;reading\n0;1000\n12.5;2000\n", 3, "12.5;2000"},
      {"negative reading", "0;-5\n", 1, "0;-5"},
      {"header after the first line", "0;1000\nlitres;reading\n", 2, "litres;reading"},
      {"litres that run into the reading", "0;1000\n1234567890;2000\n", 2, "1234567890;2000"},
      {"more digits than a number holds", "0;1000\n1;99999999999999999999\n", 2, "1;99999999999999999999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const OpenedTable table = parseTankFile(c.bytes, kRowSpacingBase);
    EXPECT_FALSE(table.ok());
    EXPECT_EQ(table.badLine, c.badLine);
    EXPECT_EQ(table.badText, c.badText);
  }
}

// Found by fuzzing: a saved row with a 19-digit reading exported to a CSV that did not open.
TEST(TankFileOpen, EveryTextTableExportsToACsvThatOpensBack) {
  // The reading is the largest signed 64-bit value; the text table accepts it, and the CSV made
  // from its rows must open back to the same rows.
  const QStringList saved{row("0", 17, "1000"), row("1", 17, "9223372036854775807")};
  const OpenedTable table = parseTankFile(tankFileText(saved), kRowSpacingBase);
  ASSERT_TRUE(table.ok());
  const OpenedTable again = parseTankFile(tankCsvText(table.rows), kRowSpacingBase);
  ASSERT_TRUE(again.ok()) << again.badText.toStdString();
  EXPECT_EQ(again.rows, table.rows);
}

TEST(TankFileWrite, ReplacesAtomicallyAndFailsWithoutTouchingAnything) {
  QTemporaryDir dir;
  const QString path = dir.filePath("table.csv");
  // The first write creates the file with "old", so the second one checks replacing an existing
  // file.
  ASSERT_TRUE(writeTankFile(path, "old"));
  ASSERT_TRUE(writeTankFile(path, tankCsvText(kRows)));
  EXPECT_EQ(contents(path), tankCsvText(kRows));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"table.csv"}) << "no temporary left";

  // A write into a directory that does not exist fails, and the directory is not created.
  EXPECT_FALSE(writeTankFile(dir.filePath("missing/table.csv"), "x"));
  EXPECT_FALSE(QFile::exists(dir.filePath("missing")));

  // The disk fills up in the middle: the old table stays, not a file cut short.
  const QByteArray longer = tankCsvText(std::vector<TankRow>(100, TankRow{123456, 654321}));
  {
    // The limit holds only inside these braces: 100 rows of CSV exceed 64 bytes, so the write
    // stops partway and must report NotWritten while leaving the previous CSV and no temporary
    // file.
    const test::FileSizeLimit full(64);
    ASSERT_TRUE(full.applied());
    EXPECT_EQ(writeFileAtomically(path, longer), FileWriteError::NotWritten);
  }
  EXPECT_EQ(contents(path), tankCsvText(kRows));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"table.csv"}) << "no temporary left";
}

TEST(TankRowGrowth, OnlyAReadingAboveThePreviousGrows) {
  struct Case {
    TankRow previous, row;
    bool grows;
  };
  // An equal reading does not count as growth, so a pair of zero readings does not grow either.
  const Case cases[] = {
      {{0, 1000}, {50, 1001}, true},
      {{0, 1000}, {50, 1000}, false},  // the same reading: the fuel was not seen
      {{0, 1000}, {50, 999}, false},
      {{0, 0}, {10, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readingGrows(c.previous, c.row), c.grows) << c.previous.reading << " -> " << c.row.reading;
  }
}

TEST(TankChartFit, LargestReadingSetsTheScale) {
  // The largest reading sets the scale, 4095 giving 4.095; readings that are all zero, or no rows
  // at all, give 0.0.
  EXPECT_DOUBLE_EQ(fittedChartScale(kRows), 4.095);
  EXPECT_DOUBLE_EQ(fittedChartScale({{0, 0}, {10, 0}}), 0.0);
  EXPECT_DOUBLE_EQ(fittedChartScale({}), 0.0);
}

}  // namespace
}  // namespace orv
