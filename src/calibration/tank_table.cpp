/*
 * Turns tank rows into the list's text and back, converts ANALOG limits into readings, picks the
 * chart scale and writes the saved table. tankRowText pads litres and reading with rowSpacing, and
 * parseTankRow splits the text at its first run of spaces. readableTankRow joins the two, so only
 * text that reads back to the same numbers enters the table. saveTankTable joins the rows with
 * tankFileText and hands the bytes to writeTankFile.
 */
#include "calibration/tank_table.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

#include "calibration/form_numbers.h"
#include "calibration/tank_files.h"
#include "link/diagnostics.h"
#include "link/form_texts.h"
#include "protocol/rounding.h"

namespace orv {
namespace {

// ANALOG chart scales: full range 20000 output units, or 2000 Hz.
constexpr double kAnalogScale = 20.0;
constexpr double kFrequencyScale = 2.0;

#ifdef Q_OS_WIN
constexpr char kLineBreak[] = "\r\n";
#else
constexpr char kLineBreak[] = "\n";
#endif

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A digits-only run as a number; nullopt if empty or too long for 64 bits.
std::optional<std::int64_t> digitRun(QStringView text) {
  // The digit check comes first because toLongLong would also accept a sign. A run past the 64-bit
  // range makes toLongLong fail and is refused as well.
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), isDigit)) return std::nullopt;
  bool ok = false;
  const qlonglong value = text.toLongLong(&ok);
  if (!ok) return std::nullopt;
  return value;
}

// A whole number from a real-number text; nullopt unless finite.
std::optional<std::int64_t> roundedLimit(const QString& text, double factor) {
  bool ok = false;
  // The C locale reads a dot as the decimal point whatever the user's locale, so "4.0" is four.
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) return std::nullopt;
  return roundHalfEven(value * factor);
}

}  // namespace

bool isFrequencyOutput(const QString& outputType) {
  return outputType ==
         QString::fromUtf8(kFrequencyOutputText.data(), qsizetype(kFrequencyOutputText.size()));
}

int rowSpacingBase(SensorFamily family, const QString& outputType) {
  if (family == SensorFamily::Analog && !isFrequencyOutput(outputType)) return kRowSpacingBaseAnalog;
  return kRowSpacingBase;
}

int rowSpacing(int base, std::int64_t litres) {
  const auto digits = int(QString::number(litres).size());
  // Example: at base 17, litres 1234 has 4 digits, so 17 - 6 = 11 spaces. At 10 digits the result
  // would be -1 and is held at 0, which leaves no space at all.
  return std::max(0, base - 2 * (digits - 1));
}

QString tankRowText(const TankRow& row, int base) {
  return QString::number(row.litres) + QString(rowSpacing(base, row.litres), u' ') +
         QString::number(row.reading);
}

std::optional<TankRow> parseTankRow(const QString& text) {
  const QStringView view(text);
  const qsizetype firstSpace = view.indexOf(u' ');
  if (firstSpace < 0) return std::nullopt;
  qsizetype readingStart = firstSpace;
  while (readingStart < view.size() && view[readingStart] == u' ') ++readingStart;

  const auto litres = digitRun(view.first(firstSpace));
  // A text that ends in spaces leaves an empty reading and is refused. So is one with no space, as
  // when the columns ran together.
  const auto reading = digitRun(view.sliced(readingStart));
  if (!litres || !reading) return std::nullopt;
  return TankRow{*litres, *reading};
}

std::optional<QString> readableTankRow(const TankRow& row, int base) {
  QString text = tankRowText(row, base);
  // A negative number puts a minus sign in the text, and a spacing of 0 joins the columns. Either
  // makes parseTankRow fail or return other numbers, so the row is refused.
  if (parseTankRow(text) != row) return std::nullopt;
  return text;
}

std::optional<std::int64_t> analogReading(int levelPercent, const QString& outputType,
                                          const AnalogLimits& limits) {
  const bool frequency = isFrequencyOutput(outputType);
  // Analog limits are volts or milliamps with one decimal; the table counts thousandths.
  const double factor = frequency ? 1.0 : 1000.0;
  const auto minimum = roundedLimit(frequency ? limits.minI : limits.minA, factor);
  const auto maximum = roundedLimit(frequency ? limits.maxI : limits.maxA, factor);
  if (!minimum || !maximum) return std::nullopt;
  const double span = double(*maximum) - double(*minimum);
  // Example: the limits "4.0" and "20.0" become 4000 and 20000. At 50 percent this gives
  // round(16000 * 50 / 100) + 4000 = 12000.
  return roundHalfEven(span * levelPercent / 100.0) + *minimum;
}

std::optional<double> chartScale(SensorFamily family, const QString& outputType,
                                 const QString& maxReading) {
  switch (family) {
    case SensorFamily::Analog:
      return isFrequencyOutput(outputType) ? kFrequencyScale : kAnalogScale;
    case SensorFamily::Digital:
    case SensorFamily::Addressed: {
      const auto maximum = wholeValue(maxReading);
      if (!maximum) return std::nullopt;
      // Example: a maximum of 20000 gives 20, the same scale as ANALOG output.
      return double(*maximum) / 1000.0;
    }
    case SensorFamily::None:
      break;
  }
  return 0.0;
}

QByteArray tankFileText(const QStringList& rows) {
  // Rows hold digits and spaces only, so any 8-bit encoding gives the same bytes.
  return rows.join(QString::fromLatin1(kLineBreak)).toLatin1();
}

bool saveTankTable(const QStringList& rows, const QString& path) {
  const bool saved = writeTankFile(path, tankFileText(rows));
  if (!saved) diag("file not found");
  return saved;
}

}  // namespace orv
