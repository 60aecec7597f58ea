/*
 * Builds each control as a child of the given parent, then sets its object name and position and
 * gives it its look. The UiText overloads call the QString overloads and then hand the control to
 * setLiveText. Check boxes and radio buttons are also passed to keepSizedToText. Entries and combo
 * boxes get their strips from field_strip: an underline, plus white edge masks for combos.
 */
#include "ui/controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "ui/field_strip.h"
#include "ui/flat_combo.h"
#include "ui/live_texts.h"

namespace orv {

QLabel* makeCaption(QWidget* parent, const QString& name, UiText text, const QRect& place) {
  // Created with no text; the shown text is left to setLiveText.
  QLabel* caption = makeCaption(parent, name, QString(), place);
  setLiveText(caption, text);
  return caption;
}

QLabel* makeCaption(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
  auto* caption = new QLabel(text, parent);
  caption->setObjectName(name);
  caption->setGeometry(place);
  caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return caption;
}

QLineEdit* makeEntry(QWidget* parent, const QString& name, const QRect& place, Qt::Alignment alignment) {
  auto* entry = new QLineEdit(parent);
  entry->setObjectName(name);
  entry->setGeometry(place);
  entry->setFrame(false);
  // The caller's horizontal alignment is kept and vertical centring is always added. For example,
  // Qt::AlignLeft becomes AlignLeft | AlignVCenter.
  entry->setAlignment(alignment | Qt::AlignVCenter);
  // The underline becomes a sibling under the same parent and copies the entry's current geometry.
  // The entry must therefore already have its parent and place.
  underline(entry);
  return entry;
}

FlatCombo* makeCombo(QWidget* parent, const QString& name, const QStringList& entries, const QRect& place) {
  auto* combo = new FlatCombo(parent);
  combo->setObjectName(name);
  combo->setGeometry(place);
  setLiveEntries(combo, entries);
  // An empty list leaves no selection (-1), so FlatCombo paints its placeholder text. Otherwise
  // the first entry is selected.
  combo->setCurrentIndex(entries.isEmpty() ? -1 : 0);
  maskComboEdges(combo);
  return combo;
}

QPushButton* makeButton(QWidget* parent, const QString& name, UiText text, const QRect& place) {
  QPushButton* button = makeButton(parent, name, QString(), place);
  setLiveText(button, text);
  return button;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text, const QRect& place) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setGeometry(place);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, UiText text, const QPoint& place,
                     int pointSize) {
  // Unlike captions and buttons, the check box is built with the current text, so adjustSize
  // measures the real caption before keepSizedToText takes over.
  QCheckBox* check = makeCheck(parent, name, text.text(), place, pointSize);
  setLiveText(check, text);
  keepSizedToText(check);
  return check;
}

QCheckBox* makeCheck(QWidget* parent, const QString& name, const QString& text, const QPoint& place,
                     int pointSize) {
  auto* check = new QCheckBox(text, parent);
  check->setObjectName(name);
  // Zero or a negative size keeps the inherited font.
  if (pointSize > 0) setPointSize(check, pointSize);
  // The size comes from the text and only the position from `place`, since a QPoint carries no
  // size.
  check->adjustSize();
  check->move(place);
  return check;
}

QRadioButton* makeRadio(QWidget* parent, const QString& name, UiText text, const QPoint& place,
                        int pointSize) {
  QRadioButton* radio = makeRadio(parent, name, text.text(), place, pointSize);
  setLiveText(radio, text);
  keepSizedToText(radio);
  return radio;
}

QRadioButton* makeRadio(QWidget* parent, const QString& name, const QString& text, const QPoint& place,
                        int pointSize) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(name);
  if (pointSize > 0) setPointSize(radio, pointSize);
  radio->adjustSize();
  radio->move(place);
  return radio;
}

void tie(QLabel* caption, QWidget* field) {
  caption->setBuddy(field);
  // The accessible name is taken once, from the caption's text at the time of the call, with line
  // breaks removed, so a two-line caption becomes one name.
  field->setAccessibleName(caption->text().remove(QLatin1Char('\n')));
}

void setPointSize(QWidget* widget, int points) {
  // The whole font is copied and only its point size changed, so family and weight stay.
  QFont font = widget->font();
  font.setPointSize(points);
  widget->setFont(font);
}

}  // namespace orv
