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
#include <QFileDevice>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

#include "calibration/setting_rules.h"
#include "link/display.h"
#include "link/sensor_family.h"

namespace orv {

// "ADDRESSED", "DIGITAL", "ANALOG"; NONE has no file.
QString familyKey(SensorFamily family);

// What the form holds for the family's fields. An entry that is not a number is kept as text (a
// later load refuses it, naming the field).
QByteArray sensorSettingsJson(Display& ui, SensorFamily family);

// One setting of a file, its value as text ("4095", "true", "Средняя", "0.5"), not yet judged.
struct FileSetting {
  const SettingRule* rule;
  QString value;
};

// Every setting of the family from the file, in rule order, after the family check (the file's
// family must be the connected one); the reason in Russian otherwise.
std::variant<std::vector<FileSetting>, QString> readSensorSettings(const QByteArray& json, SensorFamily family);

// "Поле «Сетевой адрес»: «300»: нужно целое от 1 до 255 для цифрового датчика".
QString settingError(const SettingRule& rule, const QString& value, const QString& why);

// Fills the form from the file when every field passes; otherwise changes nothing and returns
// the reason in Russian (naming the field).
std::optional<QString> loadSensorSettings(const QByteArray& json, SensorFamily family, Display& ui);

// Why a settings file could not be opened, read or written, in the user's terms: the system's
// own message is English whatever the interface's language.
enum class FileProblem { Missing, Folder, NoPermission, DiskFull, Failed };
enum class FileAccess { Read, Write };

// From the error the file reported and what the path is now.
FileProblem fileProblemOf(const QString& path, QFileDevice::FileError error, FileAccess access);
// In the interface's language.
QString fileProblemText(FileProblem problem);

}  // namespace orv
