#pragma once
// Flat buttons take their colours from a small per-button style sheet; the colours set last are
// kept as properties so that they can be read back.

#include <QColor>

class QAbstractButton;

namespace orv {

// Background while idle and while active (pressed or under the pointer); the text stays white.
void setButtonLook(QAbstractButton* button, const QColor& background, const QColor& active);
QColor buttonBackground(const QAbstractButton* button);
QColor buttonActiveBackground(const QAbstractButton* button);

}  // namespace orv
