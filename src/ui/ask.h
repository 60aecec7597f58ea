#pragma once
// Questions put to the user in a modal box.
//
// Thread rule: UI thread only.

#include <QString>

class QWidget;

namespace orv {

// A modal question with the buttons "Да" and "Нет" (the toolkit's own captions are English
// without a translation); true for "Да". "Нет" is the default.
bool askYesNo(QWidget* parent, const QString& title, const QString& text);

}  // namespace orv
