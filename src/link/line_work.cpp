/*
 * Scans a line, connects to a sensor found on it and polls the line's other sensors, all through
 * the link thread's port. The scan uses the connected sensor's open port or opens and closes the
 * requested one. The poll runs only while the roster's port is the connected ADDRESSED sensor's.
 */
#include "link/line_work.h"

#include "link/diagnostics.h"
#include "link/poll.h"
#include "link/qt_serial_port.h"
#include "link/search.h"

namespace orv {

namespace {

// Closes any open port first, then names the port and sets its speed from the lineSpeed field
// before opening it; the first failing step's error is returned.
PortError openLine(Link& link, const std::string& port) {
  link.port.close();
  if (PortError e = link.port.setName(port); e != PortError::None) return e;
  if (PortError e = link.port.setSpeed(link.ui.number(Field::lineSpeed)); e != PortError::None) return e;
  return link.port.open();
}

// Ports are compared by portKey. An empty roster port or a roster from another port stops the
// poll.
bool onConnectedLine(Link& link) {
  return link.state.connected && link.state.family == SensorFamily::Addressed &&
         !link.state.line.port().empty() && portKey(link.state.line.port()) == portKey(link.port.name());
}

}  // namespace

void scanLineOf(Link& link, const LineScanRequest& request) {
  const bool connected = link.state.connected;
  const std::string port = connected ? link.port.name() : request.port;
  LineScan scan;
  PortError error = connected ? PortError::None : openLine(link, port);
  if (error == PortError::None) {
    // Runs before each address: a set stop flag ends the scan before that address is asked.
    const auto keepGoing = [&](std::uint8_t address) {
      if (request.stop && *request.stop) return false;
      if (request.trying) request.trying(address);
      return true;
    };
    diag("line scan of " + port + " from " + std::to_string(request.from) + " to " + std::to_string(request.to));
    error = scanLine(link.port, request.from, request.to, keepGoing, scan);
    if (!connected) link.port.close();
  }
  if (error != PortError::None) diag("line scan of " + port + " ended by a port error");
  // Stored even after a port error, so the roster holds what was found up to then.
  link.state.line.set(port, scan.sensors);
  if (request.done) request.done(port, scan, error);
  // A connected sensor whose line failed is lost, as in any other exchange.
  if (connected && error != PortError::None) onSensorLost(link);
}

void connectLineSensor(Link& link, const std::string& port, std::uint8_t address) {
  link.state.connected = false;
  link.state.linePass.forget();
  link.state.readPoints.clear();
  link.ui.setFindLook(FindLook::Busy);
  link.state.formFilled = false;
  // Only status tasks are kept, so a write queued for the last sensor cannot reach this one.
  link.state.queue.dropAllBut(Task::Status);
  if (const PortError e = openLine(link, port); e != PortError::None) {
    diag("cannot open " + port);
    onSensorLost(link);
    return;
  }
  diag("line sensor at address " + std::to_string(address));
  link.state.family = SensorFamily::Addressed;
  link.ui.applyFamilyLayout(SensorFamily::Addressed);
  link.state.sensorAddress = address;
  link.ui.setLabel(Label::port, QString::fromStdString(port));
  readStatus(link);
  const std::uint8_t identified[] = {address};
  declareConnection(link, identified);
}

void pollLineOthers(Link& link, bool connectedRead) {
  if (!onConnectedLine(link)) return;
  const std::uint8_t connected = link.state.sensorAddress;
  std::vector<LinePassReading> pass;
  for (LineSensor sensor : link.state.line.others(connected)) {
    PortError error = PortError::None;
    // A port error loses the connected sensor and ends the pass unpublished; a failed check only
    // leaves this sensor without a reading.
    sensor.reading = readLineSensor(link.port, sensor.address, sensor.firmware, error);
    if (error != PortError::None) {
      onSensorLost(link);
      return;
    }
    link.state.line.setReading(sensor.address, sensor.reading);
    link.ui.showLineSensor(sensor);
    pass.push_back({sensor.address, sensor.reading ? std::optional<int>(sensor.reading->level) : std::nullopt});
  }
  if (connectedRead) link.state.linePass.publish(connected, link.state.level, std::move(pass));
}

}  // namespace orv
