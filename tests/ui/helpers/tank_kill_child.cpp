// A monitor that records a tank table by pressing the real "Добавить" until it is killed, for the
// test that kills it and reads the recovery file afterwards. The parent sets XDG_DATA_HOME and
// QT_QPA_PLATFORM.
//
//   tank_kill_child steady   adds DIGITAL rows without end; prints "added N" after each press
//   tank_kill_child hold     adds three ANALOG rows, prints "added 3", presses once more and
//                            prints "holding" from inside that press's one-second hold

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "app/main_window.h"
#include "app/monitor.h"
#include "ui/form_model.h"
#include "ui/tank_page.h"

namespace {

constexpr int kSteadyRowLimit = 100000;
constexpr int kHoldRows = 3;
constexpr int kHoldReportDelayMs = 100;  // well inside the one-second hold

void report(const char* line) {
  std::fputs(line, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("orvanta-monitor"));
  orv::Settings settings;
  settings.scanSystemPorts = false;
  orv::Monitor monitor(settings);
  orv::MainWindow& window = monitor.window();
  orv::FormModel& form = window.form();
  QPushButton* add = window.tankPage()->addRowButton();
  orv::AppState& state = monitor.state();

  if (std::strcmp(argv[1], "steady") == 0) {
    state.family = orv::SensorFamily::Digital;
    form.setText(orv::Field::maximum, QStringLiteral("4095"));
    for (int n = 1; n <= kSteadyRowLimit; ++n) {
      state.level = 1000 + n;
      form.setText(orv::Field::portionLitres, n == 1 ? QStringLiteral("0") : QStringLiteral("10"));
      add->click();
      report(("added " + std::to_string(n)).c_str());
    }
    return 0;
  }
  if (std::strcmp(argv[1], "hold") == 0) {
    state.family = orv::SensorFamily::Analog;
    form.setText(orv::Field::outputType, QStringLiteral("Аналоговый"));
    form.setText(orv::Field::analogMinimum, QStringLiteral("4.0"));
    form.setText(orv::Field::analogMaximum, QStringLiteral("20.0"));
    state.level = 50;
    for (int n = 1; n <= kHoldRows; ++n) {
      form.setText(orv::Field::portionLitres, n == 1 ? QStringLiteral("0") : QStringLiteral("10"));
      add->click();
    }
    report("added 3");
    QTimer::singleShot(kHoldReportDelayMs, [] { report("holding"); });
    add->click();  // killed in here
    report("not killed");
    return 0;
  }
  return 2;
}
