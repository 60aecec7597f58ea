/*
 * Builds a dialog with one check box per offered sensor address, each ticked when that address is
 * also in `ticked`, plus OK and Cancel buttons. The constructor stores each address with its box
 * in checks_, in the order offered. After the dialog closes, ticked() reads the boxes back in that
 * order, and checkFor looks up one box by its address.
 */
#include "ui/table_sensors_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "ui/live_texts.h"

namespace orv {

TableSensorsDialog::TableSensorsDialog(const std::vector<std::uint8_t>& offered,
                                       const std::vector<std::uint8_t>& ticked, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("tableSensorsDialog"));
  setLiveWindowTitle(this, tx("TableSensorsDialog", "Датчики таблицы"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(this);
  setLiveText(caption, tx("TableSensorsDialog", "Записывать в таблицу, кроме подключённого датчика:"));
  caption->setObjectName(QStringLiteral("tableSensorsCaption"));
  layout->addWidget(caption);
  for (const std::uint8_t address : offered) {
    auto* check = new QCheckBox(tx("TableSensorsDialog", "Адрес %1").text().arg(address), this);
    check->setObjectName(QStringLiteral("tableSensor%1").arg(address));
    // This is a linear search of `ticked`. An address in `ticked` that is not offered gets no box,
    // so ticked() drops it.
    check->setChecked(std::find(ticked.begin(), ticked.end(), address) != ticked.end());
    layout->addWidget(check);
    // If `offered` repeats an address, it gets two boxes; checkFor returns only the first of them.
    checks_.emplace_back(address, check);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("tableSensorsButtons"));
  setLiveText(buttons->button(QDialogButtonBox::Ok), tx("TableSensorsDialog", "ОК"));
  setLiveText(buttons->button(QDialogButtonBox::Cancel), tx("TableSensorsDialog", "Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

std::vector<std::uint8_t> TableSensorsDialog::ticked() const {
  std::vector<std::uint8_t> out;
  for (const auto& [address, check] : checks_)
    if (check->isChecked()) out.push_back(address);
  return out;
}

QCheckBox* TableSensorsDialog::checkFor(std::uint8_t address) const {
  for (const auto& [a, check] : checks_)
    if (a == address) return check;
  return nullptr;
}

}  // namespace orv
