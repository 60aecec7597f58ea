#include "ui/middle_elided.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

namespace orv {
namespace {

// Fits a tooltip to the name shown: the whole name when it was shortened, else the widget's own.
bool showWholeName(QWidget* widget, QEvent* event, const QString& whole, const QString& shown, const QString& own) {
  if (event->type() != QEvent::ToolTip || whole == shown) return false;
  const auto* help = static_cast<QHelpEvent*>(event);
  QToolTip::showText(help->globalPos(), own.isEmpty() || own == whole ? whole : whole + u'\n' + own, widget);
  return true;
}

}  // namespace

QString middleElided(const QFontMetrics& metrics, const QString& text, int width) {
  return metrics.horizontalAdvance(text) <= width ? text : metrics.elidedText(text, Qt::ElideMiddle, width);
}

QString MiddleElidedLabel::shownText() const {
  return middleElided(fontMetrics(), text(), contentsRect().width() - 2 * margin());
}

void MiddleElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}

bool MiddleElidedLabel::event(QEvent* e) {
  if (showWholeName(this, e, text(), shownText(), toolTip())) return true;
  return QLabel::event(e);
}

MiddleElidedCombo::MiddleElidedCombo(QWidget* parent) : QComboBox(parent) {
  // The list may be narrower than the longest name: it shortens names the same way.
  view()->setTextElideMode(Qt::ElideMiddle);
  setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  setMinimumContentsLength(12);
}

QRect MiddleElidedCombo::textRect() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
}

QString MiddleElidedCombo::shownText() const { return middleElided(fontMetrics(), currentText(), textRect().width()); }

void MiddleElidedCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText = shownText();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

bool MiddleElidedCombo::event(QEvent* e) {
  // The entry's own tooltip tells of the adapter; the name comes first.
  const QString own = toolTip().isEmpty() ? currentData(Qt::ToolTipRole).toString() : toolTip();
  if (showWholeName(this, e, currentText(), shownText(), own)) return true;
  return QComboBox::event(e);
}

}  // namespace orv
