#pragma once
// Questions put to the user in a modal box.
//
// Thread rule: UI thread only.

#include <QString>

class QWidget;

namespace orv {

enum class SafeAnswer { Yes, No };

// A modal question with the buttons "Да" and "Нет" (the toolkit's own captions are English
// without a translation); true for "Да". `keepsWork` is the answer that loses nothing the user
// made: Enter, Escape and closing the box give it, and its button is marked as the default, so
// that a hurried key press never throws work away.
bool askYesNo(QWidget* parent, const QString& title, const QString& text, SafeAnswer keepsWork);

}  // namespace orv
