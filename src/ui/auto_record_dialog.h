#pragma once
// "Параметры записи": the minimum rise and the settling time of hands-free tank recording.
//
// Thread rule: UI thread only.

#include <QDialog>

#include <optional>

#include "calibration/auto_record.h"

class QSpinBox;

namespace orv {

class AutoRecordDialog : public QDialog {
  Q_OBJECT
 public:
  AutoRecordDialog(const AutoRecordRule& rule, QWidget* parent = nullptr);

  AutoRecordRule rule() const;
  QSpinBox* minimumRiseField() const { return minimumRise_; }
  QSpinBox* settleSecondsField() const { return settleSeconds_; }

  // Shows the dialog and waits; the rule when the user accepts it.
  static std::optional<AutoRecordRule> ask(QWidget* parent, const AutoRecordRule& rule);

 private:
  QSpinBox* minimumRise_ = nullptr;
  QSpinBox* settleSeconds_ = nullptr;
};

}  // namespace orv
