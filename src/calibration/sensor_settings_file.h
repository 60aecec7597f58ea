#pragma once
// The settings tab of one sensor as a small JSON file, so that a fleet's sensors can be set up
// alike: the family and each field of that family's layout.
//
//   {"family": "DIGITAL", "fields": {"address": 5, "maximum": 4095, "minimum": 0,
//    "generation": "Нет", "interval": 10, "filter": "Средняя", "speed": 19200}}
//
// Loading only fills the form; nothing is sent until the technician presses "Установить".
//
// Thread rule: the thread that may use the Display (the UI thread for the window's).

#include <QByteArray>
#include <QString>

#include <optional>

#include "link/display.h"
#include "link/sensor_family.h"

namespace orv {

// "ADDRESSED", "DIGITAL", "ANALOG"; NONE has no file.
QString familyKey(SensorFamily family);

// What the form holds for the family's fields. An entry that is not a number is kept as text (a
// later load refuses it, naming the field).
QByteArray sensorSettingsJson(Display& ui, SensorFamily family);

// Fills the form from the file when every field passes; otherwise changes nothing and returns
// the reason in Russian (naming the field).
std::optional<QString> loadSensorSettings(const QByteArray& json, SensorFamily family, Display& ui);

}  // namespace orv
