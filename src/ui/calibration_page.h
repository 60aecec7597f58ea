#pragma once
// The calibration tab "Калибровка": the full and empty values, their "Установить" buttons, the edit
// mode and the probe length. The edit mode follows `editMode` (followEditMode).
//
// Thread rule: UI thread only.

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace orv {

class FormModel;

class CalibrationPage : public QWidget {
  Q_OBJECT
 public:
  explicit CalibrationPage(FormModel& form, QWidget* parent = nullptr);

  // Edit mode swaps the full row's button for "Рассчитать"; the empty row's button stays.
  void followEditMode();

  QPushButton* btnFullCurrent() const { return btnFullCurrent_; }
  QPushButton* btnEmptyCurrent() const { return btnEmptyCurrent_; }
  QPushButton* btnCalculation() const { return btnCalculation_; }
  QCheckBox* editCheckbutton() const { return edit_; }

 private:
  FormModel& form_;
  QPushButton* btnFullCurrent_ = nullptr;
  QPushButton* btnEmptyCurrent_ = nullptr;
  QPushButton* btnCalculation_ = nullptr;
  QCheckBox* edit_ = nullptr;
};

}  // namespace orv
