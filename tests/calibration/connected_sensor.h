#pragma once
// A simulated sensor as a finished search leaves it: the real QtSerialPort open on its line, the
// family and address known, `connected` true, and the settings form filled from what it holds. The
// operations run on the test thread; waits are shortened, read timeouts are real.

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "calibration/operations.h"
#include "calibration/settings_fill.h"
#include "link/diagnostics.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "protocol/bytes.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "sim/simulator.h"
#include "support/recording_display.h"
#include "support/sim_fixture.h"

namespace orv {

inline constexpr double kShortPauses = 0.02;

inline QString u8(const char* text) { return QString::fromUtf8(text); }

class ConnectedSensor : public SimFixture {
 protected:
  ConnectedSensor() {
    // The form as the window starts it.
    ui.setText(Field::filterLevel, u8("Максимальная"));
    ui.setNumber(Field::lineSpeed, kDefaultBaud);
    ui.setText(Field::maximum, "4095");
    ui.setText(Field::minimum, "0");
    ui.setText(Field::generationMode, u8("Нет"));
    ui.setText(Field::outputType, u8("Аналоговый"));
  }

  SensorSimulator& connect(SimFamily family) { return connect(simOptions(family)); }

  SensorSimulator& connect(const SimulatorOptions& options) {
    SensorSimulator& s = startSim(options);
    port.setName(s.slavePath());
    EXPECT_EQ(port.open(), PortError::None);
    state.family = familyOf(options.family);
    state.sensorAddress = s.address();
    state.firmware = s.firmware();
    state.connected = true;
    state.formFilled = true;
    return s;
  }

  // The status answer the poll would read (a StatusRecord or page 2).
  Bytes statusAnswer() {
    if (state.family == SensorFamily::Addressed)
      return exchange(link, statusRequest(state.sensorAddress), kStatusRead);
    return exchange(link, kReadPage2, kPageRead);
  }

  // The fill that follows the connection; the log starts empty after it.
  void fillForm() {
    const Bytes answer = statusAnswer();
    fillSettingsForm(link, answer);
    sim().clearLog();
  }

  std::vector<Bytes> heard() { return sim().framesReceived(); }

  // Overwrites bytes of a simulated page, at frame offsets.
  void setPageBytes(std::size_t number, std::size_t frameOffset, std::initializer_list<std::uint8_t> bytes) {
    Page page = sim().page(number);
    std::copy(bytes.begin(), bytes.end(), page.begin() + (frameOffset - kPageDataAt));
    sim().setPage(number, page);
  }
  void setPageNumber(std::size_t number, std::size_t frameOffset, std::size_t width, std::uint32_t value) {
    Page page = sim().page(number);
    writeLE(page, frameOffset - kPageDataAt, width, value);
    sim().setPage(number, page);
  }

  // The frames heard whose first bytes are `head`.
  std::vector<Bytes> heardStartingWith(std::initializer_list<std::uint8_t> head) {
    std::vector<Bytes> out;
    for (const Bytes& f : heard())
      if (f.size() >= head.size() && std::equal(head.begin(), head.end(), f.begin())) out.push_back(f);
    return out;
  }

  // The one page-3 write of the task (fails the test if there is not exactly one).
  Bytes page3Write() {
    const auto writes = heardStartingWith({kRequestPrefix, kBroadcast, kCmdPageWrite, 3});
    EXPECT_EQ(writes.size(), 1u);
    return writes.empty() ? Bytes(kPageFrameLength, 0) : writes.front();
  }

  static Bytes slice(const Bytes& frame, std::size_t from, std::size_t n) {
    return Bytes(frame.begin() + from, frame.begin() + from + n);
  }

  Bytes password() const { return accessPasswordFrame(settings.accessPassword); }

  void expectConnected() {
    EXPECT_TRUE(state.connected);
    EXPECT_TRUE(port.isOpen());
    const std::vector<Banner> banners = ui.banners();
    EXPECT_EQ(std::count(banners.begin(), banners.end(), Banner::NotConnected), 0);
  }

  void expectDisconnected() {
    EXPECT_FALSE(state.connected);
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(ui.banner(), Banner::NotConnected);
  }

  static SensorFamily familyOf(SimFamily f) {
    switch (f) {
      case SimFamily::Digital: return SensorFamily::Digital;
      case SimFamily::Analog: return SensorFamily::Analog;
      default: return SensorFamily::Addressed;
    }
  }

  DiagnosticCapture diags;
  RecordingDisplay ui;
  AppState state;
  Settings settings;
  Pause pause{kShortPauses};
  QtSerialPort port;
  Operations ops = calibrationOperations();
  Link link{port, state, ui, pause, settings, ops};
};

}  // namespace orv
