#pragma once
// A thin coloured strip that sits on one edge of a field and follows it: it moves and resizes with
// the field and is shown and hidden with it. Text fields and combo boxes are drawn without a frame;
// a blue strip under each is their only outline, and white strips mask a combo box's top and left
// edges.

#include <QColor>
#include <QWidget>

namespace orv {

class FieldStrip : public QWidget {
  Q_OBJECT
 public:
  enum class Edge { Below, Top, Left };

  // The strip becomes a sibling of `field` (same parent) named after it with `suffix`.
  FieldStrip(QWidget* field, Edge edge, int thickness, const QColor& colour, const QString& suffix);

  QWidget* field() const { return field_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void follow();

  QWidget* field_;  // a sibling; outlives the strip or dies with the same parent
  Edge edge_;
  int thickness_;
  QColor colour_;
};

// The blue 2-pixel underline of a text field or combo box.
FieldStrip* underline(QWidget* field);
// The underline plus white strips over the top and left edges of a combo box.
void maskComboEdges(QWidget* combo);

}  // namespace orv
