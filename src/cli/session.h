#pragma once
// One sensor on one port for the length of a command: the settings file, the application state,
// the headless form and the port (traced on request), joined into the Link that the window's own
// search, poll, write and calibration functions run on.
//
// Thread rule: made, used and destroyed on the command's thread, which owns the port; nothing is
// shared with another thread except the restore's cancel flag (see flash_command.cpp).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calibration/task_guard.h"
#include "cli/command_line.h"
#include "cli/headless_display.h"
#include "cli/outcome.h"
#include "cli/output.h"
#include "link/link.h"
#include "link/port_list.h"
#include "link/wording.h"

namespace orv::cli {

// A port as a path the user can pass back to --port: system ports are listed by their bare names.
QString devicePathOf(const std::string& port);

// A port that cannot be opened: a fixed word for scripts ("denied", "in_use", "absent"), and why in
// the search's words without the port's name.
const char* refusalWord(PortError error);
QString refusalText(const PortRefusal& refusal, Wording wording = Wording::Shown);

class Session {
 public:
  // Reads the user's settings file; --port narrows the ports to that one; --trace opens the file.
  static std::variant<std::unique_ptr<Session>, Failure> open(const Invocation& invocation);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The openable ports in search order; `refused` gets those the system lists but that cannot be opened.
  std::vector<std::string> ports(std::vector<PortRefusal>* refused = nullptr);
  // A missing or busy --port, before anything is sent on it.
  Outcome checkPort();
  // The window's search, or with --address the line's sensor at that address without the
  // broadcast probe; on success the sensor is connected and its port held until the end.
  Outcome connect();
  // One pass of the poll loop: the family's status read, the fill when it is due, the readouts.
  Outcome pollPass();
  // Runs the queued tasks one after another, as the poll loop does between two status reads;
  // `afterEach` runs after every task that kept the connection.
  Outcome runQueuedTasks(const std::function<void()>& afterEach = {});

  // port, family, address, firmware of the connected sensor.
  Record found();
  // A live readout as a number ("57%" reads 57); Null when the last pass did not set it.
  Value reading(Label label);
  // The settings the form holds after the last fill.
  Record settings();

  // What the last task of runQueuedTasks gave; none before any task ran.
  std::optional<WriteOutcome> lastOutcome() const { return lastOutcome_; }
  Link& link() { return link_; }
  HeadlessDisplay& form() { return ui_; }
  AppState& state() { return state_; }
  const Settings& fileSettings() const { return settings_; }
  const std::optional<QString>& chosenPort() const { return port_; }
  const std::string& chosenPortDevice() const { return portDevice_; }

 private:
  Session(Settings settings, std::unique_ptr<SerialPort> port, const Invocation& invocation);
  Outcome connectAt(std::uint8_t address);  // line_session.cpp
  // What a refused --port prints; nothing for None.
  Outcome refusal(PortError error) const;

  Settings settings_;
  std::optional<QString> port_;  // --port as shown
  std::string portDevice_;        // --port as opened
  std::optional<int> address_;    // --address
  AppState state_;
  HeadlessDisplay ui_;
  Pause pause_;
  std::optional<WriteOutcome> lastOutcome_;  // of the task the link ran last
  const Operations ops_;
  std::unique_ptr<SerialPort> ser_;
  Link link_;
};

}  // namespace orv::cli
