// The monitor's part of the calibration act: what the running window knows of the table and the
// sensors that recorded it, and keeping the signers in the settings file.

#include "app/main_window.h"
#include "app/monitor.h"
#include "calibration/tank_table.h"
#include "link/diagnostics.h"
#include "link/settings_key_writer.h"
#include "ui/act_sensor_facts.h"
#include "ui/table_sensors.h"
#include "ui/tank_controller.h"

namespace orv {

CalibrationAct Monitor::calibrationActNow() const {
  CalibrationAct act;
  // The list's column first, then one per further sensor of the line the table records
  // ("Датчики таблицы…"), each row holding one reading per column in this order. The sensors are
  // the ones that recorded the rows, not the one connected now.
  const TankColumns& further = tableSensors_->columns();
  act.sensors = actSensorsOf(tableSensors_->rowSensors(), further);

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
