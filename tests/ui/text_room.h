#pragma once
// What each visible text of a window needs in its font against the room its widget gives it:
// captions, push buttons, check boxes, radio buttons and tab captions.

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace orv::test {

struct TextFit {
  QString where;  // screen and widget
  QString text;   // the widest line, or the whole text when it wraps
  QSizeF needed;  // in the widget's font at the running scale, device-independent pixels
  qreal advance = 0;  // the widest line's advance, ink and trailing bearing
  QSizeF room;
  const QWidget* widget = nullptr;  // null for a tab caption
  QRectF drawn;                     // where the text lands, in the widget's own coordinates

  bool fits() const;
  // The smaller of the spare width and the spare height; negative when the text is cut.
  double spare() const;
  QString describe() const;
};

// Every text of `root` and its descendants that is on screen now.
std::vector<TextFit> measureTexts(const QWidget* root, const QString& screen);

// Texts drawn over a visible sibling widget.
QStringList overlaps(const std::vector<TextFit>& fits);

}  // namespace orv::test
