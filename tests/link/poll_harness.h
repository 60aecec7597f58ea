#pragma once
// What the search, poll and link-thread tests share: the real QtSerialPort on a simulated
// sensor's pseudo-terminal, a recording display and pauses shortened to a fiftieth.
//
// Thread rule: a harness lives on the test thread, which runs the operations on its Link.

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "link/link.h"
#include "link/qt_serial_port.h"
#include "protocol/bytes.h"
#include "sim/simulator.h"
#include "support/recording_display.h"
#include "support/sim_fixture.h"

namespace orv {

inline constexpr double kTestPauseScale = 0.02;
inline const QString kMaximumFilter = QString::fromUtf8("Максимальная");

struct LinkHarness {
  explicit LinkHarness(std::unique_ptr<RecordingDisplay> display = std::make_unique<RecordingDisplay>())
      : owned(std::move(display)), ui(*owned) {
    settings.scanSystemPorts = false;
    ui.setNumber(Field::lineSpeed, kDefaultBaud);
    ui.setText(Field::filterLevel, kMaximumFilter);
  }

  // The ports the search finds, in this order.
  void usePorts(std::vector<std::string> ports) { settings.extraPorts = std::move(ports); }

  // As a finished search leaves a sensor: port open on it, family known, `connected` true, form filled.
  void attach(SensorSimulator& sim, SensorFamily family) {
    port.setName(sim.portPath());
    ASSERT_EQ(port.open(), PortError::None);
    state.family = family;
    if (family == SensorFamily::Addressed) {
      state.sensorAddress = sim.address();
      state.firmware = sim.firmware();
    }
    state.formFilled = true;
    state.connected = true;
  }

  std::unique_ptr<RecordingDisplay> owned;
  RecordingDisplay& ui;
  Settings settings;
  AppState state;
  Pause pause{kTestPauseScale};
  QtSerialPort port;
  Operations ops;
  Link link{port, state, ui, pause, settings, ops};
};

// Every byte the sensor heard, in order, however it split them into frames.
inline Bytes heardBytes(const SensorSimulator& sim) {
  Bytes out;
  for (const LogEntry& e : sim.log())
    if (e.dir != Direction::Sent) out.insert(out.end(), e.bytes.begin(), e.bytes.end());
  return out;
}

inline Bytes joined(std::initializer_list<std::span<const std::uint8_t>> frames) {
  Bytes out;
  for (auto f : frames) out.insert(out.end(), f.begin(), f.end());
  return out;
}

}  // namespace orv
