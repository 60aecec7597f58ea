// The monitor's part of the calibration act: what the running window knows of the table and its
// sensors, and keeping the signers in the settings file.

#include <QLabel>

#include "app/main_window.h"
#include "app/monitor.h"
#include "calibration/tank_table.h"
#include "link/diagnostics.h"
#include "link/settings_key_writer.h"
#include "ui/form_model.h"
#include "ui/tank_controller.h"

namespace orv {

CalibrationAct Monitor::calibrationActNow() const {
  CalibrationAct act;
  // The connected sensor's column. The readings a row took from further sensors of the line go
  // into further columns: one ActSensor each, and one reading each in every row, in this order.
  ActSensor connected;
  connected.family = state_.family.load();
  connected.address = connected.family == SensorFamily::Addressed ? int(state_.sensorAddress.load()) : -1;
  connected.firmware = state_.firmware.load() == kNoFirmware ? -1 : state_.firmware.load();
  if (state_.connected.load()) connected.port = window_->label(Label::port)->text();
  connected.full = window_->form().text(Field::fullValue);
  connected.empty = window_->form().text(Field::emptyValue);
  act.sensors.push_back(connected);

  for (const QString& text : tank_->rows()) {
    // The list holds only rows that read back; one that does not is left out of the act rather
    // than shown wrong.
    const auto row = parseTankRow(text);
    if (!row) {
      diag("act: a table row does not read back: " + text.toStdString());
      continue;
    }
    act.rows.push_back({row->litres, {row->reading}});
  }
  return act;
}

void Monitor::rememberActSigners(const QString& organisation, const QString& technician) {
  settings_.actOrganisation = organisation.toStdString();
  settings_.actTechnician = technician.toStdString();
  const QString path = settingsFilePath();
  // The act is written either way; only the next one's offer is lost.
  if (writeIniKey(path, QStringLiteral("act"), QStringLiteral("organisation"), organisation) ||
      writeIniKey(path, QStringLiteral("act"), QStringLiteral("technician"), technician)) {
    diag("act: the organisation and technician not kept in " + path.toStdString());
  }
}

}  // namespace orv
