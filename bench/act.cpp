// The calibration act of a long table: a 2,000-row table of two sensors written as a PDF by the
// real writer, from the data to the file on disk, and checked to hold its last row on the last
// page when pdftotext is at hand. The goal: under 2 s.
//
// usage: bench_act [--runs N] [--rows N]
//   --runs N   acts written (default 3); figures are medians
//   --rows N   rows of the table (default 2000)
//   --keep F   copies the last act written to F, to look at

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <vector>

#include "bench_options.h"
#include "bench_support.h"
#include "calibration/tank_table.h"
#include "ui/calibration_act.h"

namespace orv::bench {
namespace {

constexpr int kDefaultRuns = 3;
constexpr int kDefaultRows = 2000;
constexpr double kGoalSeconds = 2.0;

CalibrationAct longAct(int rows) {
  CalibrationAct act;
  act.organisation = QStringLiteral("ООО «Топливный контроль»");
  act.technician = QStringLiteral("Петров И. С.");
  act.vehicle = QStringLiteral("МАЗ 6312");
  act.plate = QStringLiteral("А123ВС 77");
  act.tankVolume = QString::number(rows * 5);
  act.made = QDateTime::currentDateTime();
  act.sensors = {{SensorFamily::Addressed, 1, 23, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("4000"), QStringLiteral("10")},
                 {SensorFamily::Addressed, 2, 23, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("4000"), QStringLiteral("12")}};
  for (int i = 0; i < rows; ++i) {
    // The second sensor sits higher in the tank: it reads nothing until the fuel reaches it.
    const std::int64_t second = i < rows / 4 ? 0 : (i - rows / 4) * 2;
    act.rows.push_back({std::int64_t(i) * 5, {10 + std::int64_t(i) * 2 - (i % 97 == 0 ? 3 : 0), second}});
  }
  return act;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Whether the act's text holds the last row: a cut-short act would not.
bool lastRowFound(const QString& path, std::size_t rowsCount, const ActRow& last) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return true;
  QProcess tool;
  tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!tool.waitForFinished()) return false;
  const QString text = QString::fromUtf8(tool.readAllStandardOutput());
  const QRegularExpression row(QStringLiteral("\\b%1\\s+%2\\s+%3\\b")
                                   .arg(rowsCount)
                                   .arg(last.litres)
                                   .arg(*last.readings[0]));
  return row.match(text).hasMatch();
}

int run(int argc, char** argv) {
  BenchOptions options(QStringLiteral("Writes the calibration act of a long two-sensor table as a PDF."), kDefaultRuns,
                       QStringLiteral("Acts written (default 3)."));
  const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows of the table (default 2000)."),
                                      QStringLiteral("N"), QString::number(kDefaultRows));
  options.parser().addOption(rowsOption);
  const QCommandLineOption keepOption(QStringLiteral("keep"), QStringLiteral("Copies the last act to FILE."),
                                      QStringLiteral("FILE"));
  options.parser().addOption(keepOption);
  if (const auto code = options.parse(argc, argv)) return *code;
  const int rowCount = options.parser().value(rowsOption).toInt();
  if (rowCount < 1 || rowCount > kMaxTankRows) return options.usageError(QStringLiteral("--rows: 1 to 10000"));

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("act.pdf"));
  const CalibrationAct act = longAct(rowCount);

  std::vector<double> walls, cpus;
  for (int i = 0; i < options.runs(); ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpu = cpuSeconds();
    if (writeCalibrationAct(path, act) != ActWriteError::None) {
      say("the act was not written");
      return 1;
    }
    walls.push_back(secondsSince(start));
    cpus.push_back(cpuSeconds() - cpu);
  }
  if (!lastRowFound(path, act.rows.size(), act.rows.back())) {
    say("the act lacks its last row");
    return 1;
  }
  if (options.parser().isSet(keepOption)) {
    const QString kept = options.parser().value(keepOption);
    QFile::remove(kept);
    if (!QFile::copy(path, kept)) say("not copied to %s", qPrintable(kept));
  }
  const double wall = median(walls);
  say("%d rows, 2 sensors, %d run(s), %lld bytes, medians: %.3f s (CPU %.3f s); goal under %.1f s: %s", rowCount,
      options.runs(), static_cast<long long>(QFile(path).size()), wall, median(cpus), kGoalSeconds,
      wall < kGoalSeconds ? "met" : "NOT met");
  return 0;
}

}  // namespace
}  // namespace orv::bench

int main(int argc, char** argv) { return orv::bench::run(argc, argv); }
