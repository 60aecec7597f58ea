#pragma once
// A sensor waiting in its bootloader on a pseudo-terminal, and the monitor's side of the line:
// the real port, a recording display and a Link over them, all on the test thread.

#include <algorithm>
#include <string>
#include <vector>

#include "link/link.h"
#include "link/qt_serial_port.h"
#include "protocol/bootloader.h"
#include "support/recording_display.h"
#include "support/sim_fixture.h"

namespace orv {

// Waits of the link shortened fifty times; port read timeouts stay real.
inline constexpr double kTestPauseScale = 0.02;

// Firmware whose last block is half full, so the zero padding has to go over the line too.
inline Bytes testProgram() {
  Bytes p(kProgramBytes - kBlockSize / 2);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(0x80 | (i * 13));
  return p;
}

inline FirmwareImage testImage() {
  ImageError error = ImageError::None;
  return FirmwareImage::build(testProgram(), error);
}

// What the flash should hold from 0x8A00 on after a complete transfer.
inline Bytes flashedProgram() {
  Bytes p = testProgram();
  p.resize(kProgramBytes, 0x00);
  return p;
}

// Everything the sensor heard, in order, as one byte string (records and frames alike).
inline Bytes heardBytes(const SensorSimulator& sim) {
  Bytes all;
  for (const LogEntry& e : sim.log())
    if (e.dir != Direction::Sent) all.insert(all.end(), e.bytes.begin(), e.bytes.end());
  return all;
}

// The sensor heard `frame` right after its first `skip` bytes.
inline bool heardNext(const SensorSimulator& sim, std::size_t skip, const Bytes& frame) {
  const Bytes all = heardBytes(sim);
  return all.size() >= skip + frame.size() &&
         std::equal(frame.begin(), frame.end(), all.begin() + static_cast<std::ptrdiff_t>(skip));
}

class BootRig : public SimFixture {
 protected:
  // The sensor the rig starts; a rig may put it behind an echoing adapter.
  virtual SimulatorOptions rigOptions() { return simOptions(SimFamily::Bootloader); }

  void SetUp() override {
    startSim(rigOptions());
    settings.extraPorts = {simPort()};
    settings.scanSystemPorts = false;
    ui.setNumber(Field::lineSpeed, kDefaultBaud);
    state.sensorAddress = sim().address();
    ASSERT_EQ(port.setName(simPort()), PortError::None);
  }

  void TearDown() override {
    port.close();
    SimFixture::TearDown();
  }

  // Records the bootloader heard after its first synchronisation byte.
  std::vector<Bytes> recordsAfterSync() {
    const auto frames = sim().framesReceived();
    const auto sync = std::find(frames.begin(), frames.end(), Bytes{kSync});
    if (sync == frames.end()) return {};
    return {sync + 1, frames.end()};
  }

  QtSerialPort port;
  RecordingDisplay ui;
  AppState state;
  Pause pause{kTestPauseScale};
  Settings settings;
  Operations ops;
  Link link{port, state, ui, pause, settings, ops};
};

}  // namespace orv
