// Long port names in narrow places: both ends stay readable, the whole name is the tooltip, and
// the widget's text stays whole for whoever reads it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include "ui/middle_elided.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

const QString kLong = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

QString tooltipOf(QWidget& widget) {
  QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(&widget, &help);
  return QToolTip::text();
}

TEST(MiddleElided, ALongPortNameKeepsBothEndsAndTellsTheWholeNameInItsTooltip) {
  ensureApplication();
  QWidget parent;
  parent.resize(400, 100);
  auto* label = new MiddleElidedLabel(kLong, &parent);
  label->setGeometry(0, 0, 105, 20);
  auto* combo = new MiddleElidedCombo(&parent);
  combo->addItem(kLong);
  combo->setItemData(0, "FT232R USB UART", Qt::ToolTipRole);
  combo->setGeometry(0, 30, 160, 24);
  parent.show();

  for (const QString& shown : {label->shownText(), combo->shownText()}) {
    EXPECT_NE(shown, kLong);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith("/dev/")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("port0")) << shown.toStdString();
  }
  EXPECT_EQ(label->text(), kLong);
  EXPECT_EQ(combo->currentText(), kLong);
  EXPECT_EQ(tooltipOf(*label), kLong);
  EXPECT_EQ(tooltipOf(*combo), kLong + "\nFT232R USB UART");

  // A short name is shown as it is and needs no tooltip of its own.
  label->setText("ttyUSB0");
  EXPECT_EQ(label->shownText(), "ttyUSB0");
}

}  // namespace
}  // namespace orv::test
