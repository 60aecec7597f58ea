#pragma once
// The calibration act that the customer signs: the table of a tank calibration with its chart, the
// facts of every sensor that recorded it and the job's details, written as an A4 PDF. Every number
// is drawn as text, so a PDF reader can search and copy it.
//
// Thread rule: plain data and functions; a QGuiApplication must exist (fonts) on the calling thread.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "link/sensor_family.h"

namespace orv {

// One sensor whose readings make a column of the table.
// Each fact is unknown ("—" in the act) at its default.
struct ActSensor {
  SensorFamily family = SensorFamily::None;
  int address = -1;   // network address; -1 when the family has none
  int firmware = -1;  // firmware version; -1 when it was never read
  QString port;       // empty when not known
  QString full;       // the "Полный" and "Пустой" calibration values as last read
  QString empty;
};

// Litres poured in total and each sensor's reading, in the order of `sensors` (nullopt: no reading).
struct ActRow {
  std::int64_t litres = 0;
  std::vector<std::optional<std::int64_t>> readings;
};

struct CalibrationAct {
  QString organisation, technician, vehicle, plate, tankVolume, note;
  QDateTime made;
  std::vector<ActSensor> sensors;
  std::vector<ActRow> rows;
};

// The family as the act names it; "—" when not known.
QString actFamilyName(SensorFamily family);

// Whether sensor `column` of row `index` is marked: its reading does not rise over the previous
// row's reading of that sensor (the first row and missing readings are never marked).
bool actReadingFalls(const CalibrationAct& act, std::size_t index, std::size_t column);

// The act as PDF bytes; empty when the PDF could not be made.
QByteArray calibrationActPdf(const CalibrationAct& act);

enum class ActWriteError { None, NotMade, NotWritten, DiskFull };

// Writes the act through a temporary file renamed over `path`: a failed write leaves any existing
// file as it was.
ActWriteError writeCalibrationAct(const QString& path, const CalibrationAct& act);

}  // namespace orv
