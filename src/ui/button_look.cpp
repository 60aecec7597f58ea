#include "ui/button_look.h"

#include <QAbstractButton>
#include <QVariant>

namespace orv {

namespace {
constexpr const char* kBackgroundProperty = "orvBackground";
constexpr const char* kActiveProperty = "orvActiveBackground";
}  // namespace

void setButtonLook(QAbstractButton* button, const QColor& background, const QColor& active) {
  button->setProperty(kBackgroundProperty, background);
  button->setProperty(kActiveProperty, active);
  // The type selector keeps the rule off any child widget of the button.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }"
                                       "QPushButton:hover, QPushButton:pressed { background-color: %2; }")
                            .arg(background.name(), active.name()));
}

QColor buttonBackground(const QAbstractButton* button) {
  return button->property(kBackgroundProperty).value<QColor>();
}

QColor buttonActiveBackground(const QAbstractButton* button) {
  return button->property(kActiveProperty).value<QColor>();
}

}  // namespace orv
