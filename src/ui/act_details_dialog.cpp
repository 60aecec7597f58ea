/*
 * Builds the modal form asked before a calibration act: six captioned line entries prefilled from
 * an ActDetails, with OK and Cancel buttons. The constructor walks kQuestions and the preset
 * values in one order and stores each entry in entries_ by its index. details() reads the entries
 * back by the same indices, so kQuestions, the values array and the ActDetails field order must
 * stay aligned. Captions, the title and the button texts go through the live-text helpers, so they
 * follow a language switch.
 */
#include "ui/act_details_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/live_texts.h"

namespace orv {
namespace {

constexpr int kEntryWidth = 320;

struct Question {
  UiText caption;
  const char* entryName;
};

// This order fixes both the form's rows and each entry's index in entries_; entryName becomes the
// entry's object name and, with "Caption" appended, its label's.
constexpr std::array<Question, 6> kQuestions{{
    {tx("ActDetailsDialog", "Организация:"), "actOrganisation"},
    {tx("ActDetailsDialog", "Техник:"), "actTechnician"},
    {tx("ActDetailsDialog", "Транспортное средство:"), "actVehicle"},
    {tx("ActDetailsDialog", "Госномер:"), "actPlate"},
    {tx("ActDetailsDialog", "Объём бака, л:"), "actTankVolume"},
    {tx("ActDetailsDialog", "Примечание:"), "actNote"},
}};

}  // namespace

ActDetailsDialog::ActDetailsDialog(const ActDetails& preset, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("actDetailsDialog"));
  setLiveWindowTitle(this, tx("ActDetailsDialog", "Акт тарировки"));
  auto* form = new QFormLayout;
  // Must follow kQuestions' order and the field order that details() rebuilds.
  const std::array<QString, 6> values{preset.organisation, preset.technician, preset.vehicle,
                                      preset.plate, preset.tankVolume, preset.note};
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    auto* caption = new QLabel(this);
    setLiveText(caption, kQuestions[i].caption);
    caption->setObjectName(QString::fromUtf8(kQuestions[i].entryName) + QStringLiteral("Caption"));
    auto* entry = new QLineEdit(values[i], this);
    entry->setObjectName(QString::fromUtf8(kQuestions[i].entryName));
    entry->setMinimumWidth(kEntryWidth);
    // The buddy makes the caption's keyboard mnemonic, if it has one, move focus to its entry.
    caption->setBuddy(entry);
    form->addRow(caption, entry);
    entries_[i] = entry;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("actDetailsButtons"));
  // The toolkit's own button captions are replaced by texts that are translated again after a
  // language switch.
  setLiveText(buttons->button(QDialogButtonBox::Ok), tx("ActDetailsDialog", "Далее"));
  setLiveText(buttons->button(QDialogButtonBox::Cancel), tx("ActDetailsDialog", "Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

ActDetails ActDetailsDialog::details() const {
  // Surrounding whitespace is dropped from every entry; a blank entry gives an empty string.
  return {entries_[0]->text().trimmed(), entries_[1]->text().trimmed(), entries_[2]->text().trimmed(),
          entries_[3]->text().trimmed(), entries_[4]->text().trimmed(), entries_[5]->text().trimmed()};
}

}  // namespace orv
