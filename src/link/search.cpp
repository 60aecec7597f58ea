#include "link/search.h"

#include <QStringList>

#include <string>

#include "link/diagnostics.h"
#include "link/page_sequences.h"
#include "link/poll.h"
#include "link/port_list.h"
#include "protocol/frames.h"
#include "protocol/pages.h"

namespace orv {

namespace {

// Opens the port for one pass of the scan; false when it cannot be opened.
bool openForScan(Link& link, const std::string& port, int speed) {
  link.ser.close();
  if (link.ser.setName(port) != PortError::None) return false;
  if (link.ser.setSpeed(speed) != PortError::None) return false;
  return link.ser.open() == PortError::None;
}

}  // namespace

void FindCom(Link& link) {
  if (link.state.Connect) return;
  link.ui.setFindLook(FindLook::Busy);
  link.state.Set = false;
  // A task queued while the last connection ended (or during the status read that closes a
  // firmware restore) belongs to that sensor, not to the one this search may find.
  link.state.queue.dropAllBut(Task::status);
  com(link);
}

void com(Link& link) {
  // A port we still hold (left open after a failed firmware check) would fail the test open of
  // the enumeration and drop out of the list.
  link.ser.close();
  const auto ports = serial_ports(link.settings);
  if (ports.empty()) {
    link.ui.setFindLook(FindLook::Idle);
    link.ui.infwin(13);
    return;
  }
  firstConnect(link, ports);
}

void firstConnect(Link& link, std::vector<std::string> ports) {
  link.state.family = SensorFamily::NONE;
  if (const QString fixed = link.ui.text(Field::valueCOM); !fixed.isEmpty())
    ports = {fixed.toStdString()};
  const int speed = link.ui.number(Field::VarComSpeed);

  std::vector<std::uint8_t> answer;
  std::string port;
  try {
    for (const std::string& candidate : ports) {
      port = candidate;
      diag("trying " + port);
      if (!openForScan(link, port, speed)) {
        // The search ends here; the busy look stays and a new search may be started.
        diag("cannot open " + port);
        return;
      }
      answer = exchange(link, kReadPage0, kPageRead);
      diag("page 0 answer: " + std::to_string(answer.size()) + " bytes");
      if (!answer.empty()) {
        const auto letter = familyLetter(answer);
        if (letter == kFamilyLetterAnalog) {
          diag("ANALOG");
          link.state.family = SensorFamily::ANALOG;
          link.ui.changeintrf(SensorFamily::ANALOG);
        } else if (letter == kFamilyLetterDigital) {
          diag("DIGITAL");
          link.state.family = SensorFamily::DIGITAL;
          PageCopy(link);
          link.ui.changeintrf(SensorFamily::DIGITAL);
        }
        break;  // whatever the letter, no further port is tried
      }
      // The address probe is understood at the default speed only.
      if (speed != kDefaultBaud) continue;
      answer = exchange(link, kAddressProbe, kProbeRead);
      if (!answer.empty()) {
        diag("address " + std::to_string(answer.front()));
        link.state.family = SensorFamily::ADDRESSED;
        link.ui.changeintrf(SensorFamily::ADDRESSED);
        break;
      }
      link.ser.close();
    }
  } catch (const PortFailure&) {
    Nondata(link);
    return;
  }

  if (answer.empty() || link.state.family == SensorFamily::NONE) {
    Nondata(link);
    return;
  }
  if (link.state.family == SensorFamily::ADDRESSED) link.state.message_Adr = answer.front();
  link.ui.setLabel(Label::labelCom, QString::fromStdString(port));
  status(link);
  firmwarepac(link, answer);
}

void firmwarepac(Link& link, std::span<const std::uint8_t> answer) {
  switch (link.state.family.load()) {
    case SensorFamily::ADDRESSED: {
      std::vector<std::uint8_t> firmware;
      try {
        firmware = exchange(link, firmwareQuery(link.state.message_Adr), kFirmwareRead);
      } catch (const PortFailure&) {
        Nondata(link);
        return;
      }
      if (!firmwareAnswerValid(firmware)) {
        // No connection: the port stays open and the banner keeps what it shows.
        diag("firmware answer checksum mismatch");
        link.ui.setFindLook(FindLook::Idle);
        return;
      }
      link.state.firmware = *firmwareVersion(firmware);
      break;
    }
    case SensorFamily::DIGITAL:
    case SensorFamily::ANALOG:
      break;
    case SensorFamily::NONE:
      diag("no sensor family to connect, " + std::to_string(answer.size()) + " answer bytes");
      return;
  }
  link.ui.infwin(2);
  link.state.Connect = true;
  diag("sensor connected");
}

std::vector<std::string> LisCOM(Link& link) {
  link.ser.close();
  auto ports = serial_ports(link.settings);
  if (ports.empty()) ports.emplace_back(kNoPortEntry);
  QStringList entries;
  for (const auto& p : ports) entries << QString::fromStdString(p);
  link.ui.setEntries(Field::comFWUP, entries);
  return ports;
}

void changeCom(Display& ui) {
  const QString port = ui.text(Field::comFWUP);
  ui.setLabel(Label::labelCom, port);
  ui.setText(Field::valueCOM, port);
}

}  // namespace orv
