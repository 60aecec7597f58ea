/*
 * Provides the single QApplication and the per-test main window for the UI tests, plus helpers
 * that read visibility and rendered pixels. WindowTest::SetUp calls ensureApplication before
 * building any widget, shows a fresh MainWindow and waits until it is exposed. TearDown destroys
 * that window. pickEntry selects a combo box entry by opening its popup and clicking the entry.
 */
#include "ui_fixture.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QTest>

#include "ui/live_texts.h"

namespace orv::test {

void ensureApplication() {
  if (QApplication::instance()) return;
  // The offscreen platform is used only when none is set, so a run can still choose a real display
  // through the environment.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The arguments are static because QApplication requires argc and argv to stay valid for its
  // whole lifetime.
  static int argc = 1;
  static char name[] = "tests_ui";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives until the program ends
}

bool shownOnPage(const QWidget* widget) {
  const QWidget* page = widget->parentWidget();
  // The walk climbs to the nearest ancestor whose name ends in "Page", or to the topmost one.
  // isVisibleTo then ignores whether that page itself is shown.
  while (page && !page->objectName().endsWith(QLatin1String("Page")) && page->parentWidget()) {
    page = page->parentWidget();
  }
  // A widget without a parent only needs to be not explicitly hidden.
  return page ? widget->isVisibleTo(page) : !widget->isHidden();
}

QColor pixelAt(QWidget* widget, QPoint point) { return widget->grab().toImage().pixelColor(point); }

bool rendersColour(QWidget* widget, const QColor& colour) {
  // Converting to RGB32 lets each scan line be read as QRgb values. Comparing only the low 24 bits
  // ignores alpha.
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb wanted = colour.rgb();
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((line[x] & 0xFFFFFF) == (wanted & 0xFFFFFF)) return true;
    }
  }
  return false;
}

void WindowTest::SetUp() {
  ensureApplication();
  window_ = std::make_unique<MainWindow>();
  window_->show();
  // If the window is never exposed, the test stops here, before its body runs.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowTest::TearDown() { window_.reset(); }

void WindowTest::pickEntry(QWidget* widget, const QString& text) {
  auto* combo = qobject_cast<QComboBox*>(widget);
  ASSERT_NE(combo, nullptr);
  // By the entry's untranslated text or by what it shows.
  const int target = findEntry(combo, text);
  ASSERT_GE(target, 0) << text.toStdString();
  // Through the popup, as a user picks: this fires `activated` once, also for the current entry.
  combo->showPopup();
  QAbstractItemView* view = combo->view();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  // The entry's rectangle is in viewport coordinates, which is where the click is sent.
  const QRect item = view->visualRect(view->model()->index(target, combo->modelColumn()));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
  // The test waits for the popup to close before checking the selection.
  EXPECT_TRUE(QTest::qWaitFor([view] { return !view->isVisible(); }));
  ASSERT_EQ(combo->currentIndex(), target);
}

}  // namespace orv::test
