/*
 * Tests the tank table helpers: how wide the gap between a row's two columns is, how a row is
 * written and parsed back, how a level percent becomes an analog or frequency reading, which chart
 * scale each sensor family gets, and how a table is saved to disk. The row tests check
 * parseTankRow against a reference rule that reads the last six characters, inside the range where
 * that rule is exact and beyond it. They also check that readableTankRow refuses rows that would
 * not parse back. The save tests show that a failed save leaves the target and its folder as they
 * were and logs "file not found".
 */
#include "calibration/tank_table.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <unistd.h>

#include "link/diagnostics.h"

namespace orv {
namespace {

// Output type texts compared by the code under test: only kFrequencyText selects the frequency
// path, and any other text, including an empty one, is handled as analog.
const QString kAnalogText = QStringLiteral("Аналоговый");
const QString kFrequencyText = QStringLiteral("Частотный");

// Multiplies 1 by ten exponent times, so power10(0) is 1; the largest use here is 10^10 - 1, well
// inside int64.
std::int64_t power10(int exponent) {
  std::int64_t value = 1;
  for (int i = 0; i < exponent; ++i) value *= 10;
  return value;
}

// Spacing is the base minus two for each litres digit past the first, clamped at zero: 8 digits
// gives 17 - 14 = 3 at base 17 and 13 - 14, clamped to 0, at base 13.
TEST(TankRowSpacing, ShrinksByTwoPerExtraDigitAndNeverBelowZero) {
  struct Case { int digits; int base17; int base13; };
  const Case cases[] = {{1, 17, 13}, {2, 15, 11}, {3, 13, 9}, {4, 11, 7}, {5, 9, 5},
                        {6, 7, 3},   {7, 5, 1},   {8, 3, 0}, {9, 1, 0},  {10, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.digits);
    // Both ends of the digit count: 10^(d-1) and 10^d - 1.
    for (std::int64_t litres : {power10(c.digits - 1), power10(c.digits) - 1}) {
      // Each digit count is checked at both ends, e.g. 100 and 999 for three digits, so both must
      // give 13 at base 17.
      EXPECT_EQ(rowSpacing(kRowSpacingBase, litres), c.base17) << litres;
      EXPECT_EQ(rowSpacing(kRowSpacingBaseAnalog, litres), c.base13) << litres;
    }
  }
  // Zero is one digit, so it keeps the full base.
  EXPECT_EQ(rowSpacing(kRowSpacingBase, 0), 17);
}

// The narrow base 13 needs both the Analog family and an output type other than kFrequencyText;
// every other family gets 17 whatever the text.
TEST(TankRowSpacing, BaseIsNarrowOnlyForAnalogOutput) {
  struct Case { SensorFamily family; QString outputType; int base; };
  const Case cases[] = {
      {SensorFamily::Analog, kAnalogText, 13},
      {SensorFamily::Analog, QString(), 13},  // any output type but the frequency one
      {SensorFamily::Analog, kFrequencyText, 17},
      {SensorFamily::Digital, kAnalogText, 17},
      {SensorFamily::Addressed, kAnalogText, 17},
      {SensorFamily::None, kAnalogText, 17},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rowSpacingBase(c.family, c.outputType), c.base) << int(c.family) << " " << c.outputType.toStdString();
}

TEST(TankRowText, IsLitresSpacingReading) {
  // Layout is litres, then spacing spaces, then reading: 1000 has four digits, so base 17 leaves
  // 17 - 6 = 11 spaces.
  EXPECT_EQ(tankRowText({0, 1500}, 17), "0" + QString(17, u' ') + "1500");
  EXPECT_EQ(tankRowText({1000, 2000}, 17), "1000" + QString(11, u' ') + "2000");
  EXPECT_EQ(tankRowText({50, 12000}, 13), "50" + QString(11, u' ') + "12000");
  // Ten litres digits leave no space, so the columns run together; parseTankRow rejects that text.
  EXPECT_EQ(tankRowText({1234567890, 7}, 17), "12345678907");
}

// The rule the column layout was made for: the last six characters without spaces are the
// reading, the rest without spaces the litres.
TankRow lastSixCharacters(const QString& row) {
  // Reference rule: spaces are removed from each part and the rest is read as a number; chopped(6)
  // is everything but the last six characters.
  auto digits = [](QString s) { return s.remove(u' ').toLongLong(); };
  return {digits(row.chopped(6)), digits(row.right(6))};
}

// maxDigits is the widest litres count that still leaves five spaces (base 17: 17 - 12 = 5; base
// 13: 13 - 8 = 5), so the last six characters hold only spaces and the reading.
TEST(TankRowParse, AgreesWithLastSixCharactersWhereThoseAreExact) {
  // Base 17 leaves room up to 7 litres digits, base 13 up to 5; readings have up to six digits.
  const struct { int base; int maxDigits; } bases[] = {{17, 7}, {13, 5}};
  for (const auto& b : bases)
    for (int litresDigits = 1; litresDigits <= b.maxDigits; ++litresDigits)
      for (int readingDigits = 1; readingDigits <= 6; ++readingDigits) {
        // The widest litres value for the digit count with the shortest reading for its digit
        // count gives the tightest text for each pair.
        const TankRow row{power10(litresDigits) - 1, power10(readingDigits - 1)};
        const QString text = tankRowText(row, b.base);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(lastSixCharacters(text), row);
        EXPECT_EQ(parseTankRow(text), row);
      }
}

TEST(TankRowParse, StaysExactWhileOneSpaceIsLeft) {
  // Eight litres digits at base 17: three spaces, and a short reading; the last six characters
  // would take two litres digits into the reading.
  const TankRow row{12345678, 5};
  const QString text = tankRowText(row, 17);
  ASSERT_EQ(text, "12345678   5");
  // With only three spaces, the last six characters are "78   5", which would read as litres
  // 123456 and reading 785.
  EXPECT_NE(lastSixCharacters(text), row);
  EXPECT_EQ(parseTankRow(text), row);
  // Nine digits at base 17 and seven at base 13 each leave exactly one space, and parsing still
  // splits the two numbers correctly.
  EXPECT_EQ(parseTankRow(tankRowText({123456789, 654321}, 17)), (TankRow{123456789, 654321}));
  EXPECT_EQ(parseTankRow(tankRowText({1234567, 20000}, 13)), (TankRow{1234567, 20000}));
}

TEST(TankRowParse, RejectsTextThatIsNotTwoColumns) {
  // Refused: empty text, a single column, joined columns, leading or trailing spaces, three
  // columns, non-digits, a sign and a tab separator.
  for (const char* text : {"", "1500", "12345678907", " 1500", "1500 ", "12 34 56", "1a 50",
                           "10 -5", "10\t5"})
    EXPECT_FALSE(parseTankRow(QString::fromLatin1(text))) << '"' << text << '"';
}

// readableTankRow returns text only when that text would parse back to the same row, so it needs
// at least one space and a reading without a sign.
TEST(TankRowParse, RowsThatWouldNotReadBackAreRefused) {
  struct Case { TankRow row; int base; bool accepted; };
  const Case cases[] = {
      {{999'999'999, 4095}, 17, true},     // nine digits keep one space
      {{1'000'000'000, 4095}, 17, false},  // ten digits: the columns touch
      {{9'999'999, 20000}, 13, true},
      {{10'000'000, 20000}, 13, false},
      {{50, -1}, 17, false},               // a sign is not a digit
  };
  for (const auto& c : cases) {
    const auto text = readableTankRow(c.row, c.base);
    EXPECT_EQ(text.has_value(), c.accepted) << c.row.litres << " " << c.row.reading;
    if (text) {
      // Every accepted text must parse back to the exact row it came from.
      EXPECT_EQ(parseTankRow(*text), c.row);
    }
  }
}

// From the cases: analog output works from the first two limits, multiplied by 1000 (4.0 + 0.5 *
// 16 = 12 gives 12000), and frequency output from the last two (100 + 0.25 * 1900 = 575); exact
// halves round to even (100.5 gives 100, 101.5 gives 102).
TEST(TankAnalogReading, ConvertsPercentToOutputUnits) {
  struct Case { const char* name; QString outputType; AnalogLimits limits; int level; std::int64_t reading; };
  const Case cases[] = {
      {"analog 4..20 mA at half", kAnalogText, {"4.0", "20.0", "", ""}, 50, 12000},
      {"frequency at a quarter", kFrequencyText, {"", "", "100", "2000"}, 25, 575},
      {"exact half goes down to even", kFrequencyText, {"", "", "100", "101"}, 50, 100},
      {"exact half goes up to even", kFrequencyText, {"", "", "100", "103"}, 50, 102},
      {"3.5 goes to 4", kFrequencyText, {"", "", "100", "107"}, 50, 104},
      {"unknown output type counts as analog", QString(), {"0.5", "10.0", "7", "9"}, 100, 10000},
      {"empty level", kAnalogText, {"4.0", "20.0", "", ""}, 0, 4000},
      {"limits are rounded before the span", kFrequencyText, {"", "", "99.6", "200.4"}, 50, 150},
  };
  for (const auto& c : cases)
    EXPECT_EQ(analogReading(c.level, c.outputType, c.limits), c.reading) << c.name;
}

// A limit that the chosen output uses and that is empty, not a number or infinite gives no reading
// at all.
TEST(TankAnalogReading, LimitsThatAreNoNumbersGiveNoReading) {
  EXPECT_FALSE(analogReading(50, kAnalogText, {"", "20.0", "100", "2000"}));
  EXPECT_FALSE(analogReading(50, kFrequencyText, {"4.0", "20.0", "100", "x"}));
  EXPECT_FALSE(analogReading(50, kAnalogText, {"4.0", "inf", "", ""}));
}

// Digital and Addressed divide maxD, read as a whole number after trimming, by 1000, so "4095.0"
// and "" give nothing; Analog ignores maxD (20.0 for analog, 2.0 for frequency output) and None
// gives 0.
TEST(TankChart, ScaleFollowsFamilyAndOutputType) {
  struct Case { SensorFamily family; QString outputType; QString maxD; std::optional<double> scale; };
  const Case cases[] = {
      {SensorFamily::Digital, QString(), "4095", 4.095},
      {SensorFamily::Addressed, QString(), " 1023 ", 1.023},
      {SensorFamily::Digital, QString(), "0", 0.0},
      {SensorFamily::Digital, QString(), "4095.0", std::nullopt},
      {SensorFamily::Digital, QString(), "", std::nullopt},
      {SensorFamily::Analog, kAnalogText, "junk", 20.0},
      {SensorFamily::Analog, kFrequencyText, "junk", 2.0},
      {SensorFamily::None, QString(), "4095", 0.0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(chartScale(c.family, c.outputType, c.maxD), c.scale) << int(c.family) << " " << c.maxD.toStdString();
}

class TankSave : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir.filePath(name); }
  // A file that can't be opened reads as "<missing>", which cannot equal any expected content.
  static QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  static void write(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }

  QTemporaryDir dir;
  // Collects the diagnostic lines each test produces, so a test can check what was logged.
  DiagnosticCapture diagnostics;
};

TEST_F(TankSave, RowsAreJoinedByLineBreaksWithNoneAtTheEnd) {
  const QString file = path("table.txt");
  // The older content is longer than the new table, so any leftover trailing bytes would show up
  // in the comparison.
  write(file, "an older and much longer table that must not survive");
  const QStringList rows{"0" + QString(17, u' ') + "1500", "50" + QString(15, u' ') + "2000"};
  ASSERT_TRUE(saveTankTable(rows, file));
#ifdef Q_OS_WIN
  const QByteArray breakBytes = "\r\n";
#else
  const QByteArray breakBytes = "\n";
#endif
  // Two rows are joined by one platform line break, with none after the last row.
  EXPECT_EQ(contents(file), rows[0].toLatin1() + breakBytes + rows[1].toLatin1());
  EXPECT_TRUE(diagnostics.lines().empty());
}

TEST_F(TankSave, EmptyTableGivesEmptyFile) {
  const QString file = path("table.txt");
  write(file, "old");
  // An empty row list still succeeds and cuts the old file down to zero bytes.
  ASSERT_TRUE(saveTankTable({}, file));
  EXPECT_EQ(contents(file), QByteArray());
}

TEST_F(TankSave, MissingFolderWritesNothingAndSaysFileNotFound) {
  const QString file = path("no such folder/table.txt");
  // The save fails without creating the folder and logs the same "file not found" message as a
  // missing file.
  EXPECT_FALSE(saveTankTable({"0 1"}, file));
  EXPECT_FALSE(QFile::exists(file));
  EXPECT_TRUE(diagnostics.contains("file not found"));
}

TEST_F(TankSave, TargetThatIsAFolderStaysAsItWas) {
  const QString target = path("table.txt");
  ASSERT_TRUE(QDir(dir.path()).mkdir("table.txt"));
  write(target + "/inside", "kept");
  EXPECT_FALSE(saveTankTable({"0 1"}, target));
  EXPECT_EQ(contents(target + "/inside"), "kept");
  // The folder holds no plain files, so no partial or temporary file was left next to the target.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());  // no temporary left behind
  EXPECT_TRUE(diagnostics.contains("file not found"));
}

TEST_F(TankSave, ReadOnlyFolderLeavesExistingFileUntouched) {
  const QString file = path("table.txt");
  write(file, "earlier table");
  ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
  // Root and some file systems ignore folder permissions, so the test asks access() whether the
  // read-only setting actually applies.
  const bool permissionsBind = ::access(QFile::encodeName(dir.path()).constData(), W_OK) != 0;
  if (permissionsBind) {
    // The file itself is still writable: only writing in place could empty it.
    EXPECT_FALSE(saveTankTable({"0 1", "5 2"}, file));
    EXPECT_EQ(contents(file), "earlier table");
    EXPECT_TRUE(diagnostics.contains("file not found"));
  }
  // Write permission comes back before any skip, so the temporary folder can still be removed in
  // both branches.
  QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  if (!permissionsBind) GTEST_SKIP() << "this user may write into read-only folders";
}

}  // namespace
}  // namespace orv
