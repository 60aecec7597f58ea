/*
 * A read-only combo box that paints its own text. It shows the selected entry or, with nothing
 * selected, its placeholder text. showText selects the entry matching a text, or keeps an
 * unmatched text as the placeholder with no selection. value returns the selected entry's source
 * text rather than the shown translation.
 */
#include "ui/flat_combo.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "ui/live_texts.h"

namespace orv {

namespace {
constexpr int kTextInset = 4;  // room between the text and the arrow
}  // namespace

FlatCombo::FlatCombo(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setFocusPolicy(Qt::StrongFocus);
}

QString FlatCombo::shownText() const {
  return currentIndex() >= 0 ? currentText() : placeholderText();
}

QString FlatCombo::value() const {
  // entrySource gives the entry's source text, so the value does not depend on the interface
  // language. With no selection, the placeholder is returned as it stands.
  return currentIndex() >= 0 ? entrySource(this, currentIndex()) : placeholderText();
}

void FlatCombo::showText(const QString& text) {
  const int index = findEntry(this, text);
  if (index >= 0) {
    setPlaceholderText(QString());
    setCurrentIndex(index);
  } else {
    // A text matching no entry is still shown, kept as the placeholder with the index at -1.
    setPlaceholderText(text);
    setCurrentIndex(-1);
  }
  update();
}

void FlatCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style's text and icon are cleared so it draws only the frame and arrow. The text is then
  // drawn with its own inset and alignment_.
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawText(field.adjusted(kTextInset, 0, -kTextInset, 0), int(alignment_), shownText());
}

}  // namespace orv
