#include "ui/button_look.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QVariant>

#include "ui/colours.h"

namespace orv {

namespace {
constexpr const char* kBackgroundProperty = "orvBackground";
constexpr const char* kActiveProperty = "orvActiveBackground";
constexpr int kDefaultFrameWidth = 3;
}  // namespace

void setButtonLook(QAbstractButton* button, const QColor& background, const QColor& active) {
  button->setProperty(kBackgroundProperty, background);
  button->setProperty(kActiveProperty, active);
  // The type selector keeps the rule off any child widget of the button.
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }"
                                       "QPushButton:hover, QPushButton:pressed { background-color: %2; }")
                            .arg(background.name(), active.name()));
}

void setDefaultButtonLook(QPushButton* button) {
  // Only the frame and the weight: the colours stay the application's (or setButtonLook's).
  button->setStyleSheet(button->styleSheet() +
                        QStringLiteral("QPushButton { border: %1px solid %2; font-weight: bold; }")
                            .arg(kDefaultFrameWidth)
                            .arg(QLatin1String(colours::kActive)));
}

QColor buttonBackground(const QAbstractButton* button) {
  return button->property(kBackgroundProperty).value<QColor>();
}

QColor buttonActiveBackground(const QAbstractButton* button) {
  return button->property(kActiveProperty).value<QColor>();
}

}  // namespace orv
