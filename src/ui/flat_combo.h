#pragma once
// A read-only combo box that shows its text right-aligned. Like any bound value it can also hold a
// text that is none of its entries (a speed chosen from the menu after the entries were reduced, a
// value set before the entries are known); it then shows that text with no entry selected.

#include <QComboBox>

namespace orv {

class FlatCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit FlatCombo(QWidget* parent = nullptr);

  // The shown text: the current entry, or the free text when no entry is selected.
  QString shownText() const;
  // The value: the current entry's untranslated text (live_texts.h), or the free text.
  QString value() const;
  // Selects the entry whose untranslated or shown text this is, or shows the text with no entry
  // selected.
  void showText(const QString& text);

  void setTextAlignment(Qt::Alignment alignment) { alignment_ = alignment; update(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::Alignment alignment_ = Qt::AlignRight | Qt::AlignVCenter;
};

}  // namespace orv
