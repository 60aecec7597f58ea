// The colours the window really shows: pixels of its rendering, not the palette it was given (an
// application style sheet can override a palette without the palette object telling).

#include <QImage>
#include <QMainWindow>

#include "ui_fixture.h"

namespace orv::test {
namespace {

using WindowColours = WindowTest;

TEST_F(WindowColours, BackgroundAndItsNeighboursRenderTheirOwnColours) {
  struct Case {
    const char* where;
    QPoint client;  // in the client area, below the menu bar
    QColor colour;
  };
  const Case cases[] = {
      {"top left corner", {3, 3}, QColor("#f0fcfe")},
      {"between the banner and the find button", {237, 45}, QColor("#f0fcfe")},
      {"between the header and the notebook", {300, 83}, QColor("#f0fcfe")},
      {"between the level bar and the notebook", {90, 300}, QColor("#f0fcfe")},
      {"port label beside its text", {100, 107}, QColor("#f0fcfe")},
      {"below the notebook", {300, 545}, QColor("#f0fcfe")},
      {"notebook padding at its right edge", {534, 300}, QColor("#e6e6e6")},
      {"notebook padding at its bottom edge", {300, 534}, QColor("#e6e6e6")},
      {"an unselected tab", {400, 100}, QColor("#0062ae")},
      {"find-device button", {262, 30}, QColor("#0062ae")},
      {"banner", {45, 30}, QColor(Qt::white)},
      {"bottom stripe", {275, 560}, QColor("#0062ae")},
  };
  QWidget* client = window().centralWidget();
  const QImage image = window().grab().toImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const QPoint at = client->mapTo(&window(), c.client);
    EXPECT_EQ(image.pixelColor(at).name(), c.colour.name());
  }
}

}  // namespace
}  // namespace orv::test
