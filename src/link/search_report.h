#pragma once
// What the search met on each port it tried, in words, so that a search that found nothing says
// why: a silent port, an answer it could not use, a port the user may not open, one held by
// another program (named where the system tells it), or one that went away.
//
// Plain functions: callable from any thread.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>
#include <vector>

#include "link/serial_port.h"
#include "link/wording.h"

namespace orv {

// Garbled: the address probe was answered but the sensor at the address it named then did not
// answer as it should (silent, or a failed check), as when several sensors answer the probe at
// once and their mixed byte names an address.
enum class PortOutcome { Silent, Unusable, Garbled, Denied, InUse, Vanished };

struct PortTrial {
  std::string port;
  PortOutcome outcome;
  std::size_t answerBytes = 0;  // Unusable: how much came
};

// The outcome an open error stands for.
PortOutcome outcomeOf(PortError error);

// Where the technician lists the sensors of a line, named after a garbled answer.
enum class LineListing { Window, CommandLine };

// Why the user may not open the port, e.g. "нет доступа — пользователь должен входить в группу
// dialout…" where joining the port's group is the usual remedy, "нет прав на открытие порта" otherwise.
QString deniedText(const std::string& port, Wording wording = Wording::Shown);

// One line per port, e.g. "ttyUSB0: занят другой программой (minicom)".
QString trialText(const PortTrial& trial, Wording wording = Wording::Shown,
                  LineListing listing = LineListing::Window);
// Why a probe answer led to no sensor: the likely reason, and where to list the line's sensors.
QString garbledAnswerText(Wording wording = Wording::Shown, LineListing listing = LineListing::Window);
QStringList trialLines(const std::vector<PortTrial>& trials, Wording wording = Wording::Shown,
                       LineListing listing = LineListing::Window);

// The program that has the device open, from the system's process table; empty when the system
// does not tell (another user's process, or no such table).
std::string portHolder(const std::string& name);
// The group that owns the device file; empty when unknown.
std::string portGroup(const std::string& name);

}  // namespace orv
