#include "ui/ask.h"

#include <QMessageBox>
#include <QPushButton>

#include "texts/ui_text.h"

namespace orv {

bool askYesNo(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
  box.button(QMessageBox::Yes)->setText(tx("Ask", "Да"));
  box.button(QMessageBox::No)->setText(tx("Ask", "Нет"));
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace orv
