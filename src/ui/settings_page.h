#pragma once
// The settings tab "Настройки": a column of eight rows whose controls follow the sensor family
// (applyFamilyLayout) and, for the ANALOG family, the output type (followOutputType).
//
// Thread rule: UI thread only.

#include <QWidget>

#include <vector>

#include "link/sensor_family.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace orv {

class FlatCombo;
class FormModel;

class SettingsPage : public QWidget {
  Q_OBJECT
 public:
  explicit SettingsPage(FormModel& form, QWidget* parent = nullptr);

  // Shows the rows of the family's layout and hides the others; NONE changes nothing. Sets no
  // form value: hidden controls keep theirs.
  void applyFamilyLayout(SensorFamily family);
  // The user picked an output type: the limits of that type replace the maximum and minimum
  // fields, and the captions and the pull-up check follow.
  void followOutputType();
  // The arrangement on screen; the start arrangement is the ADDRESSED one.
  SensorFamily arrangement() const { return arrangement_; }

  QPushButton* writeSettingsButton() const { return writeSettingsButton_; }
  FlatCombo* optionOutputType() const { return optionOutputType_; }
  FlatCombo* optionLineSpeed() const { return optionLineSpeed_; }
  FlatCombo* optionGenerationMode() const { return optionGenerationMode_; }
  FlatCombo* optionFilter() const { return optionFilter_; }
  QCheckBox* pullUpCheck() const { return pullUp_; }
  QLabel* maximumCaption() const { return maximumCaption_; }
  QLabel* minimumCaption() const { return minimumCaption_; }
  // Shows a limit caption given elsewhere by its untranslated text (a sensor settings file sets
  // them): translated now and again after a language switch, as the page's own captions are.
  static void showLimitCaption(QLabel* caption, const QString& source);

 private:
  void build();
  void arrange(SensorFamily family);
  static void showAll(const std::vector<QWidget*>& widgets, bool shown);

  FormModel& form_;
  SensorFamily arrangement_ = SensorFamily::Addressed;

  QPushButton* writeSettingsButton_ = nullptr;
  FlatCombo* optionOutputType_ = nullptr;
  FlatCombo* optionLineSpeed_ = nullptr;
  FlatCombo* optionGenerationMode_ = nullptr;
  FlatCombo* optionFilter_ = nullptr;
  QCheckBox* pullUp_ = nullptr;
  QLabel* maximumCaption_ = nullptr;
  QLabel* minimumCaption_ = nullptr;

  // Rows and controls that the layouts show and hide, captions with their fields.
  std::vector<QWidget*> addressRow_, typeRow_, rangeRadios_, modeChecks_, maxRow_, minRow_,
      generationRows_, speedRow_;
};

}  // namespace orv
