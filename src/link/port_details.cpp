/*
 * Gathers what is known of a port's adapter: Qt's port enumeration gives description, maker and
 * serial number for the entry whose device matches, and outside Windows a scan of the by-id folder
 * gives the stable name. Both lookups compare through portKey, so a name, a path or a link to the
 * device all match.
 */
#include "link/port_details.h"

#include <QSerialPortInfo>
#include <QStringList>

#include <filesystem>
#include <system_error>

#include "link/qt_serial_port.h"

namespace orv {

std::string stableNameIn(const std::string& folder, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const std::string device = portKey(name);
  // With the error_code form a missing or unreadable folder yields no entries and an empty result
  // instead of an exception; an entry whose target cannot be resolved is skipped, and the first
  // match wins.
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
    std::error_code linkError;
    const fs::path target = fs::canonical(entry.path(), linkError);
    if (!linkError && target.string() == device) return entry.path().string();
  }
  return {};
}

PortDetails portDetails(const std::string& name) {
  PortDetails details;
  const std::string device = portKey(name);
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    // The first enumerated port on the same device wins; with none, the three fields stay empty.
    if (portKey(info.systemLocation().toStdString()) != device) continue;
    details.description = info.description().toStdString();
    details.manufacturer = info.manufacturer().toStdString();
    details.serialNumber = info.serialNumber().toStdString();
    break;
  }
#ifndef _WIN32
  details.stableName = stableNameIn(kStableNameFolder, name);
#endif
  return details;
}

std::string serialGroupToJoin(const std::string& owningGroup) {
  // Only an exact, case-sensitive match with one of the two names is returned.
  for (const char* usual : {"dialout", "uucp"})
    if (owningGroup == usual) return owningGroup;
  return {};
}

QString portDetailsText(const PortDetails& details) {
  QStringList parts;
  if (!details.description.empty()) parts << QString::fromStdString(details.description);
  if (!details.manufacturer.empty()) parts << QString::fromStdString(details.manufacturer);
  if (!details.serialNumber.empty()) parts << QStringLiteral("№ ") + QString::fromStdString(details.serialNumber);
  if (!details.stableName.empty()) parts << QString::fromStdString(details.stableName);
  // Unknown parts are left out, so no stray separators appear; with all four empty the text is
  // empty.
  return parts.join(QStringLiteral(", "));
}

}  // namespace orv
