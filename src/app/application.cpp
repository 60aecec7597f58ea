#include "app/application.h"

#include <QApplication>

#include "app/main_window.h"
#include "app/monitor.h"
#include "app/theme.h"
#include "link/settings.h"

namespace orv {

int runApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  set_app_style(app);
  Monitor monitor(loadUserSettings());
  monitor.window().show();
  monitor.offerTankRecovery();
  const int code = app.exec();
  monitor.shutdown();
  return code;
}

}  // namespace orv
