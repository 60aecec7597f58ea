/*
 * Builds the list the search tries: configured names first, then optionally the system's, each
 * taken once per device key and probed with portOpenProblem, with refusals reported when asked.
 */
#include "link/port_list.h"

#include <QSerialPortInfo>
#include <QString>

#include <algorithm>
#include <set>

#include "link/qt_serial_port.h"

namespace orv {
namespace {

#ifdef Q_OS_WIN
constexpr int kLastComNumber = 256;
#endif

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::vector<std::string> systemPortNames() {
  std::vector<std::string> names;
#ifdef Q_OS_WIN
  // The enumeration misses ports of some virtual drivers; trying every name finds them all.
  for (int i = 1; i <= kLastComNumber; ++i) names.push_back("COM" + std::to_string(i));
#else
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    names.push_back(info.portName().toStdString());
  // Outside Windows the names are put in natural order; the COM names above already come in
  // numeric order.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return naturalLess(a, b); });
#endif
  return names;
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Digit runs compare by value: leading zeros are trimmed (one digit kept), a shorter value is
    // smaller, and equal lengths compare as text. "ttyS2" against "ttyS10" compares 2 with 10 and
    // is less; "1" against "01" ties on value and the shorter run goes first.
    if (isDigit(a[i]) && isDigit(b[j])) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && isDigit(a[ei])) ++ei;
      while (ej < b.size() && isDigit(b[ej])) ++ej;
      std::string_view da = a.substr(i, ei - i), db = b.substr(j, ej - j);
      const auto trim = [](std::string_view d) {
        while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
        return d;
      };
      const std::string_view va = trim(da), vb = trim(db);
      if (va.size() != vb.size()) return va.size() < vb.size();
      if (va != vb) return va < vb;
      if (da.size() != db.size()) return da.size() < db.size();  // "1" before "01"
      i = ei;
      j = ej;
    } else {
      // Other characters compare as unsigned bytes.
      if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
      ++i;
      ++j;
    }
  }
  // When one name runs out, the one with less left is smaller, so "COM" comes before "COM1" and
  // equal names compare false.
  return a.size() - i < b.size() - j;
}

std::vector<std::string> openablePorts(const Settings& settings, std::vector<PortRefusal>* refused) {
  std::vector<std::string> candidates = settings.extraPorts;
  if (settings.scanSystemPorts) {
    const std::vector<std::string> system = systemPortNames();
    candidates.insert(candidates.end(), system.begin(), system.end());
  }
  std::vector<std::string> ports;
  std::set<std::string> seen;
  for (const std::string& name : candidates) {
    // The key goes into seen even when the probe fails, so "ttyUSB0" and "/dev/ttyUSB0" are probed
    // once, under the first name met.
    if (name.empty() || !seen.insert(portKey(name)).second) continue;
    const PortError problem = portOpenProblem(name);
    if (problem == PortError::None) {
      ports.push_back(name);
      continue;
    }
    // The system lists serial ports without hardware behind them; only refusals are news there.
    const bool named =
        std::find(settings.extraPorts.begin(), settings.extraPorts.end(), name) != settings.extraPorts.end();
    // Every failing configured name is reported, but a system name only when denied or in use.
    if (refused && (named || problem == PortError::Denied || problem == PortError::InUse))
      refused->push_back({name, problem});
  }
  return ports;
}

}  // namespace orv
