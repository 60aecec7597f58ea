#include "app/stop_signals.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

namespace orv {
namespace {

// Written by the signal handler, read on the UI thread; open for the whole run.
int signalPipe[2] = {-1, -1};

void onStopSignal(int) {
  const char byte = 1;
  // Only async-signal-safe calls here; a full pipe already holds a pending stop.
  [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
}

// Run on the UI thread when a stop signal came; empty: quit.
std::function<void()>& stopAction() {
  static std::function<void()> action;
  return action;
}

bool ignoredAtStart(int signo) {
  struct sigaction now {};
  return sigaction(signo, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

}  // namespace

void setStopSignalAction(std::function<void()> action) { stopAction() = std::move(action); }

void quitOnStopSignals(QCoreApplication& app) {
  if (signalPipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
    char byte = 0;
    [[maybe_unused]] const auto got = ::read(signalPipe[1], &byte, 1);
    if (stopAction())
      stopAction()();
    else
      app.quit();
  });
  struct sigaction action {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  // SIGHUP: the terminal that started the window has closed.
  for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
    if (!ignoredAtStart(signo)) sigaction(signo, &action, nullptr);
  }
}

}  // namespace orv
