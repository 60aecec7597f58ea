#pragma once
// The context every operation on the line runs in, and the exchange helpers that turn a port
// error into a PortFailure so that an operation reads top to bottom and its caller decides (most
// often: the disconnect routine).
//
// Thread rule: a Link lives on the link thread; only `state` and `ui` are shared with the UI thread.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <vector>

#include "link/app_state.h"
#include "link/display.h"
#include "link/pause.h"
#include "link/serial_port.h"
#include "settings/settings.h"

namespace orv {

struct PortFailure : std::runtime_error {
  explicit PortFailure(PortError e) : std::runtime_error("port failure"), error(e) {}
  PortError error;
};

struct Link;

// What the layers above the link install into it: the settings fill and the queued tasks.
struct Operations {
  // The settings fill from a status answer (a StatusRecord or a page-2 answer).
  std::function<void(Link&, std::span<const std::uint8_t>)> fillSettingsForm;
  // Runs a task other than "status"; an empty function runs nothing.
  std::function<void(Link&, Task)> runTask;
};

struct Link {
  SerialPort& port;
  AppState& state;
  Display& ui;
  Pause& pause;
  const Settings& settings;
  const Operations& ops;
};

// Writes all bytes; throws PortFailure on a port error.
void send(Link& link, std::span<const std::uint8_t> bytes);
// Reads up to n bytes within the read timeout; throws PortFailure on a port error.
std::vector<std::uint8_t> receive(Link& link, std::size_t n);
// send, then receive.
std::vector<std::uint8_t> exchange(Link& link, std::span<const std::uint8_t> request, std::size_t n);
// send of a secret (the access password), then receive: the exchange log and the trace show none
// of its bytes.
std::vector<std::uint8_t> exchangeSecret(Link& link, std::span<const std::uint8_t> secret, std::size_t n);

}  // namespace orv
