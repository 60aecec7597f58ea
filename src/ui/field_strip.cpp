/*
 * Draws FieldStrips. Each strip is created as a sibling of its field, fills its whole rectangle
 * with one colour, and follows the field through an event filter installed on it. follow maps the
 * field's geometry onto the chosen edge, and the field's explicit show and hide are mirrored on
 * the strip. underline and maskComboEdges build the standard strips that the control builders add.
 */
#include "ui/field_strip.h"

#include <QEvent>
#include <QPainter>

#include "ui/colours.h"

namespace orv {

namespace {
constexpr int kUnderlineHeight = 2;
constexpr int kMaskWidth = 3;
}  // namespace

FieldStrip::FieldStrip(QWidget* field, Edge edge, int thickness, const QColor& colour,
                       const QString& suffix)
    : QWidget(field->parentWidget()), field_(field), edge_(edge), thickness_(thickness), colour_(colour) {
  setObjectName(field->objectName() + suffix);
  // The top and left masks let clicks pass to the combo beneath them. Only the underline, which
  // lies outside the field, takes mouse events.
  setAttribute(Qt::WA_TransparentForMouseEvents, edge != Edge::Below);
  field->installEventFilter(this);
  follow();
  // isHidden rather than isVisible, so a field on a page that is not on screen yet still gets a
  // visible strip.
  setVisible(!field->isHidden());
  // Raised so the strip is drawn over its field. ShowToParent raises it again.
  raise();
}

bool FieldStrip::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
        follow();
        break;
      // Sent on every explicit show() and hide() of the field, also while the page is not on screen.
      case QEvent::ShowToParent:
        follow();
        show();
        raise();
        break;
      case QEvent::HideToParent:
        hide();
        break;
      default:
        break;
    }
  }
  // The filter never consumes an event, so the field still receives it.
  return QWidget::eventFilter(watched, event);
}

void FieldStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), colour_);
}

void FieldStrip::follow() {
  const QRect g = field_->geometry();
  switch (edge_) {
    case Edge::Below:
      // bottom() is y + height − 1, so +1 puts the strip just under the field. A field at y 55
      // with height 26 gets an underline on rows 81–82.
      setGeometry(g.x(), g.bottom() + 1, g.width(), thickness_);
      break;
    case Edge::Top:
      setGeometry(g.x(), g.y(), g.width(), thickness_);
      break;
    case Edge::Left:
      setGeometry(g.x(), g.y(), thickness_, g.height());
      break;
  }
}

FieldStrip* underline(QWidget* field) {
  return new FieldStrip(field, FieldStrip::Edge::Below, kUnderlineHeight, QColor(colours::kAccent),
                        QStringLiteral("Underline"));
}

void maskComboEdges(QWidget* combo) {
  underline(combo);
  new FieldStrip(combo, FieldStrip::Edge::Top, kMaskWidth, Qt::white, QStringLiteral("TopMask"));
  new FieldStrip(combo, FieldStrip::Edge::Left, kMaskWidth, Qt::white, QStringLiteral("LeftMask"));
}

}  // namespace orv
