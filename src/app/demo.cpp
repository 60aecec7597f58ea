#include "app/demo.h"

#include <QPushButton>
#include <QTimer>

#include "app/main_window.h"
#include "app/monitor.h"
#include "link/diagnostics.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

// A counter that moves a little, as a real one does, yet stays within what the monitor calls stable.
constexpr std::uint32_t kDemoJitter = 12;
constexpr UiText kDemoTitleSuffix = tx("Demo", " — демо");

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

void startDemo(Monitor& monitor) {
  MainWindow& window = monitor.window();
  window.setWindowTitle(window.windowTitle() + kDemoTitleSuffix.text());
  // The same press a user makes, so the demo shows the search as it is.
  QTimer::singleShot(0, window.findButton(), &QPushButton::click);
}

}  // namespace orv
