#pragma once
// "Датчики таблицы": one check box per other sensor of the line ("Адрес 2"), ticked for the
// sensors the tank table records besides the connected one.
//
// Thread rule: UI thread only.

#include <QDialog>

#include <cstdint>
#include <vector>

class QCheckBox;

namespace orv {

class TableSensorsDialog : public QDialog {
  Q_OBJECT
 public:
  TableSensorsDialog(const std::vector<std::uint8_t>& offered, const std::vector<std::uint8_t>& ticked,
                     QWidget* parent = nullptr);
  // The ticked addresses, in the order offered.
  std::vector<std::uint8_t> ticked() const;
  // The check box of `address`, or null.
  QCheckBox* checkFor(std::uint8_t address) const;

 private:
  std::vector<std::pair<std::uint8_t, QCheckBox*>> checks_;
};

}  // namespace orv
