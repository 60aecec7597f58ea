#pragma once
// What the system knows of the adapter behind a port: its description, maker and serial number
// (QSerialPortInfo), and on Linux its stable name under /dev/serial/by-id/, which stays the same
// whichever USB socket the adapter is plugged into and can be used as the port's name.
//
// Plain functions: callable from any thread.

#include <QString>

#include <string>

namespace orv {

inline constexpr const char* kStableNameFolder = "/dev/serial/by-id";

struct PortDetails {
  std::string description;
  std::string manufacturer;
  std::string serialNumber;
  std::string stableName;  // full path under kStableNameFolder; empty when there is none
};

// Details of the port by its name or path (a by-id name finds the device it points to).
PortDetails portDetails(const std::string& name);
// The stable name of the device behind `name` found in `folder`; empty when none points to it.
std::string stableNameIn(const std::string& folder, const std::string& name);

// The group to join for serial ports owned by `owningGroup`: it when it is a system's usual serial
// group (dialout on Debian and Ubuntu, uucp on Arch, Fedora and SUSE), else empty. A port of root or of
// some program's own group is no group a technician should join: the port is not meant for the user.
std::string serialGroupToJoin(const std::string& owningGroup);

// "USB-Serial Controller, Prolific, № 1234, /dev/serial/by-id/usb-…"; empty when nothing is known.
QString portDetailsText(const PortDetails& details);

}  // namespace orv
