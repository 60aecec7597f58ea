#include "app/application.h"

#include <QApplication>

#include "app/main_window.h"
#include "app/theme.h"
#include "app/window_display.h"

namespace orv {

int runApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  set_app_style(app);
  MainWindow window;
  WindowDisplay display(window);
  window.show();
  // Closing the window ends the loop; the display is gone from then on.
  return app.exec();
}

}  // namespace orv
