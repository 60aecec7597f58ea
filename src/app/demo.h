#pragma once
// The demo: a simulated sensor served inside the program on a pseudo-terminal, so that the monitor
// can be tried, taught and shown without hardware. The user's settings file is never touched: the
// demo port is only put first in the settings the monitor was given.
//
// Thread rule: made and destroyed on the UI thread; the simulator serves on its own thread. The
// DemoSensor must outlive the Monitor, whose link thread may hold its port until shutdown.

#include <memory>
#include <string>

#include "settings/settings.h"
#include "sim/simulator.h"

namespace orv {

class Monitor;

class DemoSensor {
 public:
  // Throws std::system_error when no pseudo-terminal can be had.
  explicit DemoSensor(SimFamily family);
  ~DemoSensor();
  DemoSensor(const DemoSensor&) = delete;
  DemoSensor& operator=(const DemoSensor&) = delete;

  // The device path of the simulated sensor's line.
  std::string port() const;
  SensorSimulator& simulator() { return *sim_; }

 private:
  std::unique_ptr<SensorSimulator> sim_;
};

// The given settings with the demo port tried before every other port.
Settings withDemoPort(Settings settings, const std::string& port);

// A portion the demo's menu pours: a hundred level steps over four seconds, with a slosh.
PourShape demoPortion();

// Marks the window as a demo, adds the menu that moves the simulated sensor's level ("Демо" →
// "Налить порцию") and presses the find-device button once the event loop runs. The sensor must
// outlive the window.
void startDemo(Monitor& monitor, DemoSensor& sensor);

}  // namespace orv
