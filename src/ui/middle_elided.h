#pragma once
// Widgets for long names such as /dev/serial/by-id/usb-FTDI_…-if00-port0: both ends of such a name
// tell adapters apart, so a name too long for its place loses its middle, and the whole name is the
// tooltip. text() and currentText() stay whole.

#include <QComboBox>
#include <QLabel>

namespace orv {

// `text` shortened in its middle to fit `width` pixels of `metrics`; whole when it fits.
QString middleElided(const QFontMetrics& metrics, const QString& text, int width);

class MiddleElidedLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;
  // The text drawn now: the whole text, or its shortened form.
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

class MiddleElidedCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit MiddleElidedCombo(QWidget* parent = nullptr);
  QString shownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect textRect() const;
};

}  // namespace orv
