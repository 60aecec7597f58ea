#include "ui/act_details_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {
namespace {

constexpr int kEntryWidth = 320;

struct Question {
  const char* caption;
  const char* entryName;
};

constexpr std::array<Question, 6> kQuestions{{
    {"Организация", "actOrganisation"},
    {"Техник", "actTechnician"},
    {"Транспортное средство", "actVehicle"},
    {"Госномер", "actPlate"},
    {"Объём бака, л", "actTankVolume"},
    {"Примечание", "actNote"},
}};

}  // namespace

ActDetailsDialog::ActDetailsDialog(const ActDetails& preset, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("actDetailsDialog"));
  setWindowTitle(QStringLiteral("Акт тарировки"));
  auto* form = new QFormLayout;
  const std::array<QString, 6> values{preset.organisation, preset.technician, preset.vehicle,
                                      preset.plate, preset.tankVolume, preset.note};
  for (std::size_t i = 0; i < kQuestions.size(); ++i) {
    auto* caption = new QLabel(QString::fromUtf8(kQuestions[i].caption) + QStringLiteral(":"), this);
    caption->setObjectName(QString::fromUtf8(kQuestions[i].entryName) + QStringLiteral("Caption"));
    auto* entry = new QLineEdit(values[i], this);
    entry->setObjectName(QString::fromUtf8(kQuestions[i].entryName));
    entry->setMinimumWidth(kEntryWidth);
    caption->setBuddy(entry);
    form->addRow(caption, entry);
    entries_[i] = entry;
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("actDetailsButtons"));
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Далее"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

ActDetails ActDetailsDialog::details() const {
  return {entries_[0]->text().trimmed(), entries_[1]->text().trimmed(), entries_[2]->text().trimmed(),
          entries_[3]->text().trimmed(), entries_[4]->text().trimmed(), entries_[5]->text().trimmed()};
}

}  // namespace orv
