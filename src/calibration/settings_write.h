#pragma once
// The settings write: the task WriteSettings.
//
// Thread rule: runs on the link thread, between two status reads. The form is read once, when
// the write starts to run (not when it was queued); edits made while it runs wait for the next.

#include <QString>

#include "calibration/task_guard.h"
#include "link/link.h"
#include "texts/ui_text.h"

namespace orv {

// The form values the write takes, as the form held them. Each family reads only its own.
struct SettingsInput {
  // ADDRESSED
  bool wideRange = false;  // range 1..4095, else 1..1023
  bool selfGeneration = false;
  bool frequencyOutput = false;
  bool thermalFilter = false;  // the thermal compensation choice
  // ADDRESSED and DIGITAL
  QString address;
  // all families
  QString filter;  // the filter level's text
  // DIGITAL
  int speed = 0;  // bit/s
  QString generationType;
  QString generationInterval;
  // DIGITAL and ANALOG
  QString minimum, maximum;
  // ANALOG
  QString outputType;
  bool pullUp = false;
};

// Why an ADDRESSED address change was refused (WriteOutcome::AddressTaken); %1 is the address.
inline constexpr UiText kAddressTakenText = tx("Settings", "адрес %1 уже занят на линии");

// Reads the fields the family's write uses in one form read (none for NONE).
SettingsInput readSettingsInput(Display& ui, SensorFamily family);

// Checks and writes the input in the way of the connected family. Entries that fail their checks
// fall back to what the sensor holds; only an invalid ADDRESSED network address, or one where a
// sensor already answers, is reported (Banner::WrongParameter; nothing is sent for the latter). A port error, a set-parameters answer under 5 bytes or a page-2 image
// too short for the fields taken from it ends the connection (onSensorLost).
WriteOutcome writeSettings(Link& link, const SettingsInput& input);

// Reads the form, then writes it.
void writeSettings(Link& link);

}  // namespace orv
