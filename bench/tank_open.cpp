// A large tank table opened from a file and put back from the recovery file, in the real window
// (offscreen): the menu's "Открыть…" with its file read, parse, list fill, chart and recovery write,
// then the window's paint of the tank tab. The start-up recovery offer of the same rows is timed
// the same way. The goal: 10,000 rows in under 0.5 s each.
//
// usage: bench_tank_open [--runs N] [--rows N]
//   --runs N   opens of each kind (default 5); figures are medians
//   --rows N   rows of the table (default 10000)

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/main_window.h"
#include "app/monitor.h"
#include "bench_options.h"
#include "bench_support.h"
#include "calibration/tank_recovery.h"
#include "calibration/tank_table.h"
#include "ui/form_model.h"
#include "ui/tab_forms.h"
#include "ui/tank_controller.h"
#include "ui/tank_page.h"
#include "ui/tank_table_actions.h"

namespace orv::bench {
namespace {

constexpr int kDefaultRuns = 5;
constexpr int kDefaultRows = 10000;
constexpr double kGoalSeconds = 0.5;

QStringList tableRows(int count) {
  QStringList rows;
  for (int i = 0; i < count; ++i) rows << tankRowText({std::int64_t(i) * 10, 1000 + i}, kRowSpacingBase);
  return rows;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the process: on a shared machine the wall time also counts other programs' turns.
double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Until the list and the chart are painted: what the technician waits for.
void paintNow(MainWindow& window) {
  window.repaint();
  QApplication::processEvents();
}

int run(int argc, char** argv) {
  BenchOptions options(QStringLiteral("Opens and recovers a large tank table in the real window (offscreen)."),
                       kDefaultRuns, QStringLiteral("Opens of each kind (default 5)."));
  const QCommandLineOption rowsOption(QStringLiteral("rows"), QStringLiteral("Rows of the table (default 10000)."),
                                      QStringLiteral("N"), QString::number(kDefaultRows));
  options.parser().addOption(rowsOption);
  if (const auto code = options.parse(argc, argv)) return *code;
  const int rowCount = options.parser().value(rowsOption).toInt();
  if (rowCount < 2 || rowCount > kMaxTankRows) return options.usageError(QStringLiteral("--rows: 2 to 10000"));

  qputenv("QT_QPA_PLATFORM", "offscreen");
  QTemporaryDir dir;
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  QApplication app(argc, argv);

  Settings settings;
  settings.scanSystemPorts = false;
  Monitor monitor(settings);
  monitor.setQuestion([](QWidget*, const QString&, const QString&, SafeAnswer) { return true; });
  monitor.setMessage([](QWidget*, const QString&, const QString& text) {
    say("unexpected message: %s", qPrintable(text));
    std::exit(1);
  });
  monitor.state().family = SensorFamily::Digital;
  MainWindow& window = monitor.window();
  window.form().setText(Field::maximum, QStringLiteral("4095"));
  window.notebook()->setCurrentWidget(window.tankPage());
  window.show();
  paintNow(window);

  const QStringList rows = tableRows(rowCount);
  const QString path = dir.filePath(QStringLiteral("table.txt"));
  if (!saveTankTable(rows, path)) return 1;
  monitor.tankFiles().setFileDialog([&path](QWidget*, const TankFileRequest&) { return path; });
  TankController& tank = monitor.tank();

  std::vector<double> opens, recoveries, openCpu, recoveryCpu;
  for (int i = 0; i < options.runs(); ++i) {
    tank.replaceRows({}, TankController::Origin::SavedFile, 0.0);
    paintNow(window);
    auto start = std::chrono::steady_clock::now();
    double cpu = cpuSeconds();
    window.actionOpenTable()->trigger();
    paintNow(window);
    opens.push_back(secondsSince(start));
    openCpu.push_back(cpuSeconds() - cpu);
    if (tank.rowCount() != rowCount) return 1;

    // The same rows left behind by a run that ended without saving.
    tank.replaceRows({}, TankController::Origin::SavedFile, 0.0);
    {
      TankRecovery ended(tank.recovery()->folder());
      if (ended.write(rows, 4.095) != RecoveryWriteError::None) return 1;
    }
    paintNow(window);
    start = std::chrono::steady_clock::now();
    cpu = cpuSeconds();
    monitor.offerTankRecovery();
    paintNow(window);
    recoveries.push_back(secondsSince(start));
    recoveryCpu.push_back(cpuSeconds() - cpu);
    if (tank.rowCount() != rowCount) return 1;
  }
  const double open = median(opens), recovery = median(recoveries);
  say("%d rows, %d run(s), medians: open %.3f s (CPU %.3f s), recovery %.3f s (CPU %.3f s); goal under %.1f s: %s",
      rowCount, options.runs(), open, median(openCpu), recovery, median(recoveryCpu), kGoalSeconds,
      open < kGoalSeconds && recovery < kGoalSeconds ? "met" : "NOT met");
  tank.discardRecovery();
  return 0;
}

}  // namespace
}  // namespace orv::bench

int main(int argc, char** argv) { return orv::bench::run(argc, argv); }
