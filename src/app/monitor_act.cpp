// The monitor's part of the calibration act: what the running window knows of the table and its
// sensors, and keeping the signers in the settings file.

#include <QLabel>

#include "app/main_window.h"
#include "app/monitor.h"
#include "calibration/tank_table.h"
#include "link/diagnostics.h"
#include "link/settings_key_writer.h"
#include "ui/form_model.h"
#include "ui/table_sensors.h"
#include "ui/tank_controller.h"

namespace orv {

CalibrationAct Monitor::calibrationActNow() const {
  CalibrationAct act;
  // The connected sensor's column first, then one per further sensor of the line the table
  // records ("Датчики таблицы…"), each row holding one reading per column in this order.
  ActSensor connected;
  connected.family = state_.family.load();
  connected.address = connected.family == SensorFamily::Addressed ? int(state_.sensorAddress.load()) : -1;
  connected.firmware = state_.firmware.load() == kNoFirmware ? -1 : state_.firmware.load();
  if (state_.connected.load()) connected.port = window_->label(Label::port)->text();
  connected.full = window_->form().text(Field::fullValue);
  connected.empty = window_->form().text(Field::emptyValue);
  act.sensors.push_back(connected);

  const TankColumns& further = tableSensors_->columns();
  if (!further.addresses.empty()) {
    const RecordedTable known = tableSensors_->recorded({}, {});
    for (std::size_t c = 1; c < known.sensors.size(); ++c) {
      const RecordedSensor& s = known.sensors[c];
      ActSensor sensor;
      sensor.family = s.family;
      sensor.address = s.address;
      sensor.firmware = s.firmware;
      sensor.port = QString::fromStdString(s.port);
      if (s.full) sensor.full = QString::number(*s.full);
      if (s.empty) sensor.empty = QString::number(*s.empty);
      act.sensors.push_back(sensor);
    }
  }

  const QStringList texts = tank_->rows();
  for (qsizetype r = 0; r < texts.size(); ++r) {
    // The list holds only rows that read back; one that does not is left out of the act rather
    // than shown wrong.
    const auto row = parseTankRow(texts[r]);
    if (!row) {
      diag("act: a table row does not read back: " + texts[r].toStdString());
      continue;
    }
    ActRow actRow{row->litres, {row->reading}};
    const auto at = static_cast<std::size_t>(r);
    for (std::size_t c = 0; c < further.addresses.size(); ++c)
      actRow.readings.push_back(at < further.cells.size() && c < further.cells[at].size() ? further.cells[at][c]
                                                                                          : std::nullopt);
    act.rows.push_back(std::move(actRow));
  }
  return act;
}

void Monitor::rememberActSigners(const QString& organisation, const QString& technician) {
  settings_.actOrganisation = organisation.toStdString();
  settings_.actTechnician = technician.toStdString();
  const QString path = settingsFilePath();
  // The act is written either way; only the next one's offer is lost.
  const QString section = QStringLiteral("act");
  if (writeIniKeys(path, {{section, QStringLiteral("organisation"), organisation},
                          {section, QStringLiteral("technician"), technician}})) {
    diag("act: the organisation and technician not kept in " + path.toStdString());
  }
}

}  // namespace orv
