#pragma once
// The notebook with the four tab pages and the form model bound to their controls, and the layout
// switch that follows the identified sensor family.
//
// Thread rule: UI thread only.

#include <QPointer>
#include <QTabWidget>

#include "link/sensor_family.h"

namespace orv {

class CalibrationPage;
class FormModel;
class ServicePage;
class SettingsPage;
class TankPage;

class TabForms : public QTabWidget {
  Q_OBJECT
 public:
  explicit TabForms(QWidget* parent = nullptr);
  ~TabForms() override;

  FormModel& form() const { return *form_; }
  SettingsPage* settingsPage() const { return settings_; }
  CalibrationPage* calibrationPage() const { return calibration_; }
  TankPage* tankPage() const { return tank_; }
  ServicePage* servicePage() const { return service_; }

  // The window's temperature caption and value, which the ANALOG layout hides.
  void setTemperatureReadout(QWidget* caption, QWidget* value);

  // Applies the family's layout: the settings rows, the restore button's colour and the
  // temperature readout. NONE changes nothing.
  void applyFamilyLayout(SensorFamily family);

 private:
  // The Tab key follows each page's reading order, also after a family's layout moved controls.
  void orderPagesTabs();

  FormModel* form_;  // child QObject
  SettingsPage* settings_;
  CalibrationPage* calibration_;
  TankPage* tank_;
  ServicePage* service_;
  QPointer<QWidget> temperatureCaption_;
  QPointer<QWidget> temperatureValue_;
};

}  // namespace orv
