#pragma once
// SIGINT, SIGTERM and SIGHUP end the event loop instead of the process, so that the link thread, the port
// and a demo's simulator are shut down in order. Call once, on the UI thread, after the
// application object exists.

class QCoreApplication;

namespace orv {

void quitOnStopSignals(QCoreApplication& app);

}  // namespace orv
