#include "link/search.h"

#include <QStringList>

#include <algorithm>
#include <string>

#include "link/diagnostics.h"
#include "link/page_sequences.h"
#include "link/poll.h"
#include "link/port_details.h"
#include "link/port_list.h"
#include "link/search_report.h"
#include "protocol/frames.h"
#include "protocol/pages.h"

namespace orv {

namespace {

// Opens the port for one pass of the scan.
PortError openForScan(Link& link, const std::string& port, int speed) {
  link.port.close();
  if (PortError e = link.port.setName(port); e != PortError::None) return e;
  if (PortError e = link.port.setSpeed(speed); e != PortError::None) return e;
  return link.port.open();
}

// After every search: why nothing was found, or nothing once a sensor is connected.
void reportSearch(Link& link, const std::vector<PortTrial>& trials) {
  if (link.state.connected) {
    link.ui.searchOutcomes({});
    link.ui.searchReport({});
    return;
  }
  const QStringList lines = trialLines(trials, Wording::Source);
  for (const QString& line : lines) diag("search: " + line.toStdString());
  link.ui.searchOutcomes(trials);
  link.ui.searchReport(lines);
}

PortError connectOn(Link& link, std::vector<std::string> ports, std::vector<PortTrial>& trials);

}  // namespace

PortError findSensor(Link& link) {
  if (link.state.connected) return PortError::None;
  link.ui.setFindLook(FindLook::Busy);
  link.state.formFilled = false;
  // A task queued while the last connection ended (or during the status read that closes a
  // firmware restore) belongs to that sensor, not to the one this search may find.
  link.state.queue.dropAllBut(Task::Status);
  return searchPorts(link);
}

PortError searchPorts(Link& link) {
  // A port we still hold (a restore leaves it open) would fail the test open of the enumeration
  // and drop out of the list.
  link.port.close();
  std::vector<PortRefusal> refused;
  const auto ports = openablePorts(link.settings, &refused);
  std::vector<PortTrial> trials;
  for (const PortRefusal& r : refused) trials.push_back({r.port, outcomeOf(r.error)});
  if (ports.empty()) {
    link.ui.setFindLook(FindLook::Idle);
    // Ports the user may not open are there: the banner says what stands in the way.
    const bool denied = std::any_of(refused.begin(), refused.end(),
                                    [](const PortRefusal& r) { return r.error == PortError::Denied; });
    link.ui.showBanner(denied ? Banner::NoPortAccess : Banner::NoPorts);
    reportSearch(link, trials);
    return PortError::None;
  }
  const PortError openError = connectOn(link, ports, trials);
  reportSearch(link, trials);
  return openError;
}

PortError firstConnect(Link& link, std::vector<std::string> ports) {
  std::vector<PortTrial> trials;
  const PortError openError = connectOn(link, std::move(ports), trials);
  reportSearch(link, trials);
  return openError;
}

namespace {

PortError connectOn(Link& link, std::vector<std::string> ports, std::vector<PortTrial>& trials) {
  link.state.family = SensorFamily::None;
  if (const QString fixed = link.ui.text(Field::fixedPort); !fixed.isEmpty())
    ports = {fixed.toStdString()};
  const int speed = link.ui.number(Field::lineSpeed);

  std::vector<std::uint8_t> answer;
  std::string port;
  try {
    for (const std::string& candidate : ports) {
      port = candidate;
      diag("trying " + port);
      if (const PortError e = openForScan(link, port, speed); e != PortError::None) {
        // The search ends here; the busy look stays and a new search may be started.
        diag("cannot open " + port);
        trials.push_back({port, outcomeOf(e)});
        return e;
      }
      answer = exchange(link, kReadPage0, kPageRead);
      diag("page 0 answer: " + std::to_string(answer.size()) + " bytes");
      if (!answer.empty()) {
        const auto letter = familyLetter(answer);
        if (letter == kFamilyLetterAnalog) {
          diag("ANALOG");
          link.state.family = SensorFamily::Analog;
          link.ui.applyFamilyLayout(SensorFamily::Analog);
        } else if (letter == kFamilyLetterDigital) {
          diag("DIGITAL");
          link.state.family = SensorFamily::Digital;
          copyPage3ToPage2(link);
          link.ui.applyFamilyLayout(SensorFamily::Digital);
        } else {
          trials.push_back({port, PortOutcome::Unusable, answer.size()});
        }
        break;  // whatever the letter, no further port is tried
      }
      // The address probe is understood at the default speed only.
      if (speed != kDefaultBaud) {
        trials.push_back({port, PortOutcome::Silent});
        continue;
      }
      answer = exchange(link, kAddressProbe, kProbeRead);
      if (!answer.empty()) {
        diag("address " + std::to_string(answer.front()));
        link.state.family = SensorFamily::Addressed;
        link.ui.applyFamilyLayout(SensorFamily::Addressed);
        break;
      }
      trials.push_back({port, PortOutcome::Silent});
      link.port.close();
    }
  } catch (const PortFailure&) {
    trials.push_back({port, PortOutcome::Vanished});
    onSensorLost(link);
    return PortError::None;
  }

  if (answer.empty() || link.state.family == SensorFamily::None) {
    onSensorLost(link);
    return PortError::None;
  }
  if (link.state.family == SensorFamily::Addressed) link.state.sensorAddress = answer.front();
  link.ui.setLabel(Label::port, QString::fromStdString(port));
  readStatus(link);
  declareConnection(link, answer);
  if (!link.state.connected) {
    // The probe was answered, yet the sensor at the address it named did not answer as it should:
    // the mark of several sensors answering the probe at once.
    const bool garbled = link.state.family == SensorFamily::Addressed;
    trials.push_back({port, garbled ? PortOutcome::Garbled : PortOutcome::Unusable, answer.size()});
    // Held by nobody: the line window and other programs must be able to open it.
    link.port.close();
  }
  return PortError::None;
}

}  // namespace

void declareConnection(Link& link, std::span<const std::uint8_t> answer) {
  switch (link.state.family.load()) {
    case SensorFamily::Addressed: {
      std::vector<std::uint8_t> firmware;
      try {
        firmware = exchange(link, firmwareQuery(link.state.sensorAddress), kFirmwareRead);
      } catch (const PortFailure&) {
        onSensorLost(link);
        return;
      }
      if (!firmwareAnswerValid(firmware)) {
        // No connection: the port is let go and the banner keeps what it shows.
        diag("firmware answer checksum mismatch");
        link.port.close();
        link.ui.setFindLook(FindLook::Idle);
        return;
      }
      link.state.firmware = *firmwareVersion(firmware);
      break;
    }
    case SensorFamily::Digital:
    case SensorFamily::Analog:
      break;
    case SensorFamily::None:
      diag("no sensor family to connect, " + std::to_string(answer.size()) + " answer bytes");
      return;
  }
  link.ui.showBanner(Banner::Connected);
  restartStabilisation(link.state);
  link.state.connected = true;
  diag("sensor connected");
}

std::vector<std::string> refreshPortList(Link& link) {
  link.port.close();
  auto ports = openablePorts(link.settings);
  if (ports.empty()) ports.emplace_back(kNoPortEntry);
  QStringList entries, tips;
  for (const auto& p : ports) {
    entries << QString::fromStdString(p);
    tips << portDetailsText(portDetails(p));
  }
  link.ui.setEntries(Field::restorePort, entries);
  // The names stay the values; what is known of each adapter goes into its tooltip.
  link.ui.setEntryTips(Field::restorePort, tips);
  return ports;
}

void fixSearchPort(Display& ui) {
  const QString port = ui.text(Field::restorePort);
  ui.setLabel(Label::port, port);
  ui.setText(Field::fixedPort, port);
}

}  // namespace orv
