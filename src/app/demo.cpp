#include "app/demo.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include "app/main_window.h"
#include "app/monitor.h"
#include "link/diagnostics.h"
#include "texts/ui_text.h"
#include "ui/live_texts.h"

namespace orv {
namespace {

// A counter that moves a little, as a real one does, yet stays within what the monitor calls stable.
constexpr std::uint32_t kDemoJitter = 12;
constexpr UiText kDemoTitleSuffix = tx("Demo", " — демо");
constexpr std::int64_t kDemoPortionLevels = 100;
constexpr std::chrono::seconds kDemoPourTime{4};

// "Демо" before "Справка": what the simulated sensor is made to do.
void addDemoMenu(MainWindow& window, SensorSimulator& sim) {
  QMenuBar* bar = window.menuBar();
  const QList<QAction*> menus = bar->actions();
  auto* menu = new QMenu(bar);
  menu->setObjectName(QStringLiteral("menuDemo"));
  setLiveTitle(menu, tx("Demo", "&Демо"));
  bar->insertMenu(menus.isEmpty() ? nullptr : menus.back(), menu);
  QAction* pour = menu->addAction(QString());
  pour->setObjectName(QStringLiteral("actionDemoPour"));
  setLiveText(pour, tx("Demo", "Налить порцию"));
  // The simulator locks its own state, so the UI thread may start a pour while it serves.
  QObject::connect(pour, &QAction::triggered, menu, [&sim] { sim.pour(demoPortion()); });
}

SimulatorOptions demoOptions(SimFamily family) {
  SimulatorOptions options;
  options.family = family;
  // No link path: the pty's own name serves as the port, and nothing is left in the file system.
  return options;
}

}  // namespace

DemoSensor::DemoSensor(SimFamily family) : sim_(std::make_unique<SensorSimulator>(demoOptions(family))) {
  sim_->setJitter(kDemoJitter);
  diag("demo: simulated " + std::string(simFamilyName(family)) + " sensor on " + port());
}

DemoSensor::~DemoSensor() = default;

std::string DemoSensor::port() const { return sim_->portPath(); }

Settings withDemoPort(Settings settings, const std::string& port) {
  settings.extraPorts.insert(settings.extraPorts.begin(), port);
  return settings;
}

PourShape demoPortion() {
  PourShape shape;
  shape.portion = static_cast<std::int64_t>(CounterMotion::counterForLevel(kDemoPortionLevels)) -
                  static_cast<std::int64_t>(CounterMotion::counterForLevel(0));
  shape.duration = kDemoPourTime;
  return shape;
}

void startDemo(Monitor& monitor, DemoSensor& sensor) {
  MainWindow& window = monitor.window();
  window.setWindowTitle(window.windowTitle() + kDemoTitleSuffix.text());
  addDemoMenu(window, sensor.simulator());
  // The same press a user makes, so the demo shows the search as it is.
  QTimer::singleShot(0, window.findButton(), &QPushButton::click);
}

}  // namespace orv
