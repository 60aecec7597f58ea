#pragma once
// One QApplication for the whole test program (offscreen unless told otherwise) and a fixture that
// builds a fresh main window for each test.

#include <gtest/gtest.h>

#include <QColor>
#include <QPushButton>
#include <QWidget>

#include <memory>

#include "app/main_window.h"
#include "ui/calibration_page.h"
#include "ui/flat_combo.h"
#include "ui/service_page.h"
#include "ui/settings_page.h"
#include "ui/tab_forms.h"
#include "ui/tank_page.h"

namespace orv::test {

// The application, created on first use.
void ensureApplication();

// A child by object name; fails the test when there is none.
template <class W = QWidget>
W* child(const QObject* parent, const QString& name) {
  W* found = parent->findChild<W*>(name);
  EXPECT_NE(found, nullptr) << "no child named " << name.toStdString();
  return found;
}

// Whether the widget would be on screen when its tab is the current one.
bool shownOnPage(const QWidget* widget);

// The colour the widget shows at a point of its own rendering.
QColor pixelAt(QWidget* widget, QPoint point);
// Whether any pixel of the widget's rendering has exactly this colour.
bool rendersColour(QWidget* widget, const QColor& colour);

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MainWindow& window() { return *window_; }
  // Picks the entry as the user does: keyboard on the focused combo box, which fires `activated`.
  static void pickEntry(QWidget* combo, const QString& text);

  std::unique_ptr<MainWindow> window_;
};

}  // namespace orv::test
