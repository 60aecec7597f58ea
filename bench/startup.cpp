// Start-up time of the monitor against a bare Qt window of the same size, on the same X server:
// from the start of the process to its window being mapped. The benchmark starts its own Xvfb,
// watches the root window for the map as an X client of its own, and ends each program with
// SIGTERM once its window is up. Both programs start with an empty settings folder, so the
// monitor runs on its defaults; one start of each, not timed, warms the file cache first.
//
// usage: bench_startup [--runs N] [--display N] [--monitor PATH] [--bare PATH]
//   --runs N       timed starts of each program (default 5), alternating; figures are medians
//   --display N    the Xvfb display number to use (default 97); it must be free
//   --monitor PATH the monitor program (default: the one built beside this benchmark)
//   --bare PATH    the bare window program (default: the one built beside this benchmark)
//
// Needs Xvfb (Debian package xvfb).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QCommandLineParser>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_options.h"

extern char** environ;

#ifndef ORVANTA_MONITOR_PROGRAM
#define ORVANTA_MONITOR_PROGRAM "orvanta-monitor"
#endif
#ifndef ORVANTA_BARE_WINDOW_PROGRAM
#define ORVANTA_BARE_WINDOW_PROGRAM "bench-bare-window"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kDefaultRuns = 5;
constexpr int kDefaultDisplay = 97;
constexpr auto kServerPatience = 10s;
constexpr auto kServerLook = 20ms;
constexpr auto kMapPatience = 30s;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2.0;
}

// A child process with its output thrown away; ended with SIGTERM and reaped.
class Child {
 public:
  Child(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> all = args;
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (::posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

std::vector<std::string> currentEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  return env;
}

// This process's environment with the display set, the platform left to Qt's default (xcb) and
// the settings folder replaced.
std::vector<std::string> childEnvironment(const std::string& display, const std::string& configHome) {
  std::vector<std::string> env;
  for (const std::string& entry : currentEnvironment()) {
    if (entry.starts_with("DISPLAY=") || entry.starts_with("QT_QPA_PLATFORM=") ||
        entry.starts_with("XDG_CONFIG_HOME=") || entry.starts_with("WAYLAND_DISPLAY="))
      continue;
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("XDG_CONFIG_HOME=" + configHome);
  return env;
}

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

Connection connectTo(const std::string& display) {
  Connection c(xcb_connect(display.c_str(), nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(c.get())) c.reset();
  return c;
}

// Watches the root window: every top-level window mapped on the server is reported.
class MapWatch {
 public:
  explicit MapWatch(Connection c) : c_(std::move(c)) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_.get())).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_.get(), screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_.get());
  }

  // The time the next ordinary top-level window was mapped (menus and tooltips bypass the
  // window manager and do not count), or nothing by the deadline.
  std::optional<Clock::time_point> nextMap(Clock::time_point deadline) {
    const int fd = xcb_get_file_descriptor(c_.get());
    for (;;) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_.get())) {
        const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY &&
                            !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect;
        std::free(event);
        if (mapped) return Clock::now();
      }
      if (xcb_connection_has_error(c_.get())) return std::nullopt;
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return std::nullopt;
      pollfd p{fd, POLLIN, 0};
      ::poll(&p, 1, static_cast<int>(left));
    }
  }

  // Drops what is queued, e.g. the unmaps of the program just ended.
  void forget() {
    roundTrip();
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_.get())) std::free(event);
  }

 private:
  // Every event the server sent before this call is queued once it returns.
  void roundTrip() { std::free(xcb_get_input_focus_reply(c_.get(), xcb_get_input_focus(c_.get()), nullptr)); }

  Connection c_;
};

// Exec to mapped, in seconds, or nothing when the window did not appear.
std::optional<double> timeStart(MapWatch& watch, const std::string& program, const std::vector<std::string>& env) {
  watch.forget();
  const auto start = Clock::now();
  Child child({program}, env);
  if (!child.started()) return std::nullopt;
  const auto mapped = watch.nextMap(start + kMapPatience);
  child.stop();
  if (!mapped) return std::nullopt;
  return seconds(*mapped - start);
}

}  // namespace

int main(int argc, char** argv) {
  using orv::bench::BenchOptions;
  BenchOptions options(QStringLiteral("Start-up time of the monitor against a bare Qt window."), kDefaultRuns,
                       QStringLiteral("Timed starts of each program."));
  QCommandLineParser& parser = options.parser();
  const QCommandLineOption displayOption(QStringLiteral("display"), QStringLiteral("Xvfb display number."),
                                         QStringLiteral("N"), QString::number(kDefaultDisplay));
  const QCommandLineOption monitorOption(QStringLiteral("monitor"), QStringLiteral("The monitor program."),
                                         QStringLiteral("PATH"), QStringLiteral(ORVANTA_MONITOR_PROGRAM));
  const QCommandLineOption bareOption(QStringLiteral("bare"), QStringLiteral("The bare window program."),
                                      QStringLiteral("PATH"), QStringLiteral(ORVANTA_BARE_WINDOW_PROGRAM));
  parser.addOptions({displayOption, monitorOption, bareOption});
  if (const auto rc = options.parse(argc, argv)) return *rc;
  if (!parser.positionalArguments().isEmpty())
    return options.usageError(QStringLiteral("Unknown argument: %1").arg(parser.positionalArguments().constFirst()));

  const int runs = options.runs();
  const std::string display = QStringLiteral(":%1").arg(parser.value(displayOption).toInt()).toStdString();
  const std::string monitor = parser.value(monitorOption).toStdString();
  const std::string bare = parser.value(bareOption).toStdString();

  if (connectTo(display)) {
    std::fprintf(stderr, "display %s is in use; choose another with --display\n", display.c_str());
    return 2;
  }
  Child server({"Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, currentEnvironment());
  if (!server.started()) {
    std::fprintf(stderr, "Xvfb did not start (Debian package xvfb)\n");
    return 1;
  }
  Connection connection(nullptr, &xcb_disconnect);
  for (const auto deadline = Clock::now() + kServerPatience; !connection && Clock::now() < deadline;) {
    std::this_thread::sleep_for(kServerLook);
    connection = connectTo(display);
  }
  if (!connection) {
    std::fprintf(stderr, "Xvfb on %s did not answer\n", display.c_str());
    return 1;
  }
  MapWatch watch(std::move(connection));

  QTemporaryDir configHome;
  const std::vector<std::string> env = childEnvironment(display, configHome.path().toStdString());

  struct Program {
    const char* name;
    std::string path;
    std::vector<double> times;
  };
  Program programs[] = {{"bare window", bare, {}}, {"monitor", monitor, {}}};
  for (Program& p : programs) {
    if (!timeStart(watch, p.path, env)) {
      std::fprintf(stderr, "%s (%s): no window appeared\n", p.name, p.path.c_str());
      return 1;
    }
  }
  for (int r = 0; r < runs; ++r) {
    // Alternating order, so that neither program always follows the other.
    for (int i = 0; i < 2; ++i) {
      Program& p = programs[(r + i) % 2];
      const auto t = timeStart(watch, p.path, env);
      if (!t) {
        std::fprintf(stderr, "%s: no window appeared (run %d)\n", p.name, r + 1);
        return 1;
      }
      p.times.push_back(*t);
    }
  }

  for (const Program& p : programs) {
    std::string each;
    for (const double t : p.times) {
      char cell[16];
      std::snprintf(cell, sizeof cell, "%s%.3f", each.empty() ? "" : " ", t);
      each += cell;
    }
    std::printf("%s: exec to mapped %.3f s (median of %d)  [runs: %s]\n", p.name, median(p.times), runs,
                each.c_str());
  }
  std::printf("monitor / bare window: %.2f\n", median(programs[1].times) / median(programs[0].times));
  return 0;
}
