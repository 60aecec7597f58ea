#include "ui/ask.h"

#include <QMessageBox>
#include <QPushButton>

#include "texts/ui_text.h"
#include "ui/button_look.h"

namespace orv {

bool askYesNo(QWidget* parent, const QString& title, const QString& text, SafeAnswer keepsWork) {
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(tx("Ask", "Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(tx("Ask", "Нет"), QMessageBox::NoRole);
  QPushButton* keeping = keepsWork == SafeAnswer::Yes ? yes : no;
  box.setDefaultButton(keeping);
  box.setEscapeButton(keeping);
  setDefaultButtonLook(keeping);
  box.exec();
  // A box closed without an answer (a stop signal rejects it) keeps the work too.
  const QAbstractButton* clicked = box.clickedButton();
  return (clicked ? clicked : keeping) == yes;
}

}  // namespace orv
