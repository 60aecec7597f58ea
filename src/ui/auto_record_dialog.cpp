/*
 * Shows a modal dialog with two spin boxes for the hands-free recording rule, the minimum rise and
 * the settling time in seconds, prefilled from a given rule. ask runs the dialog and returns
 * rule() only when the user accepts. Cancel, Escape or closing the dialog give nullopt, so the
 * caller keeps its previous rule.
 */
#include "ui/auto_record_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <algorithm>

#include "settings/settings.h"
#include "ui/live_texts.h"

namespace orv {
namespace {

// A spin box takes only whole numbers within its range: nothing else can be typed or accepted.
QSpinBox* makeCount(QWidget* parent, const char* name, int limit, int value) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  // The lower bound of 1 rules out a zero rise or a zero settling time; the upper bound is the
  // settings limit passed in.
  field->setRange(1, limit);
  // An out-of-range preset shows as the nearest bound: 0 becomes 1, and a value above the limit
  // becomes the limit.
  field->setValue(std::clamp(value, 1, limit));
  return field;
}

}  // namespace

AutoRecordDialog::AutoRecordDialog(const AutoRecordRule& rule, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("autoRecordDialog"));
  setLiveWindowTitle(this, tx("AutoRecordDialog", "Параметры записи"));

  minimumRise_ = makeCount(this, "autoMinimumRise", kAutoMinimumRiseLimit, static_cast<int>(rule.minimumRise));
  settleSeconds_ = makeCount(this, "autoSettleSeconds", kAutoSettleSecondsLimit,
                             static_cast<int>(rule.settleTime.count()));

  auto* riseCaption = new QLabel(this);
  setLiveText(riseCaption, tx("AutoRecordDialog", "Минимальный прирост:"));
  riseCaption->setObjectName(QStringLiteral("textAutoMinimumRise"));
  // Each caption's mnemonic moves focus to its spin box through the buddy link.
  riseCaption->setBuddy(minimumRise_);
  auto* settleCaption = new QLabel(this);
  setLiveText(settleCaption, tx("AutoRecordDialog", "Время успокоения, с:"));
  settleCaption->setObjectName(QStringLiteral("textAutoSettleSeconds"));
  settleCaption->setBuddy(settleSeconds_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("autoRecordButtons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QFormLayout(this);
  layout->addRow(riseCaption, minimumRise_);
  layout->addRow(settleCaption, settleSeconds_);
  layout->addRow(buttons);
}

AutoRecordRule AutoRecordDialog::rule() const {
  // Both values come from the spin boxes, so each lies between 1 and its limit.
  return {minimumRise_->value(), std::chrono::seconds(settleSeconds_->value())};
}

std::optional<AutoRecordRule> AutoRecordDialog::ask(QWidget* parent, const AutoRecordRule& rule) {
  AutoRecordDialog dialog(rule, parent);
  // The dialog lives on the stack and is destroyed when ask returns, so the rule is taken out
  // before that.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.rule();
}

}  // namespace orv
