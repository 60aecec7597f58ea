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

  QPushButton* setFullButton() const { return setFullButton_; }
  QPushButton* setEmptyButton() const { return setEmptyButton_; }
  QPushButton* calculateButton() const { return calculateButton_; }
  QCheckBox* editModeCheck() const { return edit_; }

 private:
  FormModel& form_;
  QPushButton* setFullButton_ = nullptr;
  QPushButton* setEmptyButton_ = nullptr;
  QPushButton* calculateButton_ = nullptr;
  QCheckBox* edit_ = nullptr;
};

}  // namespace orv
