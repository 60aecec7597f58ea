#pragma once
// Flat buttons take their colours from a small per-button style sheet; the colours set last are
// kept as properties so that they can be read back.

#include <QColor>

class QAbstractButton;
class QPushButton;

namespace orv {

// Background while idle and while active (pressed or under the pointer); the text stays white.
void setButtonLook(QAbstractButton* button, const QColor& background, const QColor& active);
QColor buttonBackground(const QAbstractButton* button);
QColor buttonActiveBackground(const QAbstractButton* button);

// The button that Enter presses: the window's flat look with a dark frame and a bold caption, as
// flat buttons show no default on their own.
void setDefaultButtonLook(QPushButton* button);

}  // namespace orv
