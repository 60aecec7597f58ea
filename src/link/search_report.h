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

// Garbled: the address probe was answered but the firmware answer failed its check, as when
// several sensors on the line answer the probe at once.
enum class PortOutcome { Silent, Unusable, Garbled, Denied, InUse, Vanished };

struct PortTrial {
  std::string port;
  PortOutcome outcome;
  std::size_t answerBytes = 0;  // Unusable: how much came
};

// The outcome an open error stands for.
PortOutcome outcomeOf(PortError error);

// Why the user may not open the port, e.g. "нет доступа — пользователь должен входить в группу
// dialout…" where joining the port's group is the usual remedy, "нет прав на открытие порта" otherwise.
QString deniedText(const std::string& port, Wording wording = Wording::Shown);

// One line per port, e.g. "ttyUSB0: занят другой программой (minicom)".
QString trialText(const PortTrial& trial, Wording wording = Wording::Shown);
// Why a probe answer led to no sensor: the likely reason, for the search report and the command line.
QString garbledAnswerText(Wording wording = Wording::Shown);
QStringList trialLines(const std::vector<PortTrial>& trials, Wording wording = Wording::Shown);

// The program that has the device open, from the system's process table; empty when the system
// does not tell (another user's process, or no such table).
std::string portHolder(const std::string& name);
// The group that owns the device file; empty when unknown.
std::string portGroup(const std::string& name);

}  // namespace orv
