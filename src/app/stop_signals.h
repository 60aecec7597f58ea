#pragma once
// SIGINT, SIGTERM and SIGHUP end the event loop instead of the process, so that the link thread, the port
// and a demo's simulator are shut down in order. A signal ignored when the program started (nohup)
// stays ignored. Call once, on the UI thread, after the application object exists.

#include <functional>

class QCoreApplication;

namespace orv {

void quitOnStopSignals(QCoreApplication& app);

// What a stop signal does from now on instead of quitting at once (the window's close, which may
// wait for a firmware transfer to end). UI thread only.
void setStopSignalAction(std::function<void()> action);

}  // namespace orv
