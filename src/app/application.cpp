#include "app/application.h"

#include <QApplication>

#include <memory>

#include "app/demo.h"
#include "app/main_window.h"
#include "app/monitor.h"
#include "app/interface_language.h"
#include "app/stop_signals.h"
#include "app/theme.h"
#include "link/diagnostics.h"
#include "settings/settings.h"

namespace orv {

int runApplication(int argc, char** argv, std::optional<SimFamily> demo, std::optional<Language> language) {
  QApplication app(argc, argv);
  // Lets the desktop match the window to its menu entry and icon (orvanta-monitor.desktop).
  QGuiApplication::setDesktopFileName(QStringLiteral("orvanta-monitor"));
  applyTheme(app);
  quitOnStopSignals(app);
  // Made before the monitor and so destroyed after it: the link thread may hold the demo port.
  const auto demoSensor = demo ? std::make_unique<DemoSensor>(*demo) : nullptr;
  Settings settings = loadUserSettings();
  // Installed before the window is built, so that it is built in its language.
  showInterfaceIn(app, startLanguage(language, settings.interfaceLanguage));
  if (demoSensor) settings = withDemoPort(std::move(settings), demoSensor->port());
  Monitor monitor(std::move(settings));
  if (demoSensor) startDemo(monitor, *demoSensor);
  followLanguageChoice(app, monitor.window(), userSettingsPath());
  // A stop signal closes the window as the user would, with nobody there to ask.
  setStopSignalAction([&monitor] { monitor.closeWithoutAsking(); });
  monitor.window().show();
  monitor.tellSettingsProblems();
  monitor.offerTankRecovery();
  const int code = app.exec();
  setStopSignalAction({});
  monitor.shutdown();
  return code;
}

}  // namespace orv
