#pragma once
// The questions before a calibration act: organisation, technician, vehicle, plate, tank volume and
// a note, each an entry with its caption.
//
// Thread rule: UI thread only.

#include <QDialog>
#include <QString>

#include <array>

class QLineEdit;

namespace orv {

struct ActDetails {
  QString organisation, technician, vehicle, plate, tankVolume, note;
};

class ActDetailsDialog : public QDialog {
  Q_OBJECT
 public:
  // The entries start with `preset`.
  explicit ActDetailsDialog(const ActDetails& preset, QWidget* parent = nullptr);

  ActDetails details() const;
  // Organisation, technician, vehicle, plate, tank volume, note: in the order asked.
  const std::array<QLineEdit*, 6>& entries() const { return entries_; }

 private:
  std::array<QLineEdit*, 6> entries_{};
};

}  // namespace orv
