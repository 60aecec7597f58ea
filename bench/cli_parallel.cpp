// Stations side by side: N orvanta-cli processes, each running `status --count 5` on its own
// simulated sensor, against one such run alone. One process per adapter must not slow the others:
// the N-wide wall time should stay within one run plus 5 %.
//
// Each sensor is an orvanta-sensor-sim process of its own on a pseudo-terminal; every orvanta-cli
// gets an empty settings folder and --port, so nothing but its own port is touched.
//
// usage: bench_cli_parallel [--runs N] [--family F] [--widths 1,4,16]
//   --runs N      repetitions of each width (default 3); figures are medians
//   --family F    addressed, digital or analog (default digital)
//   --widths L    comma-separated process counts (default 1,4,16)

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"

#ifndef ORVANTA_CLI_PROGRAM
#define ORVANTA_CLI_PROGRAM "orvanta-cli"  // looked up on PATH
#endif

namespace {

using namespace orv::bench;
using namespace std::chrono_literals;

constexpr auto kLineWait = 5s;
constexpr double kAllowedOverhead = 0.05;

// Starts one orvanta-cli; its output goes nowhere.
pid_t spawnCli(const std::string& port) {
  std::vector<std::string> args{ORVANTA_CLI_PROGRAM, "--port", port, "status", "--count", "5"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Wall time of `width` processes started together, until the last has ended; nullopt when one
// failed (its exit status is printed).
std::optional<double> runWidth(const std::vector<std::string>& ports, std::size_t width) {
  const auto begin = Clock::now();
  std::vector<pid_t> pids;
  for (std::size_t i = 0; i < width; ++i) pids.push_back(spawnCli(ports[i]));
  bool ok = true;
  for (const pid_t pid : pids) {
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      say("  a process failed (exit %d)", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return seconds(Clock::now() - begin);
}

std::vector<std::size_t> parseWidths(const std::string& text) {
  std::vector<std::size_t> widths;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');)
    if (const long n = std::strtol(item.c_str(), nullptr, 10); n > 0) widths.push_back(static_cast<std::size_t>(n));
  return widths;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  std::string family = "digital";
  std::vector<std::size_t> widths{1, 4, 16};
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view arg = argv[i];
    if (arg == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    else if (arg == "--family") family = argv[i + 1];
    else if (arg == "--widths") widths = parseWidths(argv[i + 1]);
  }
  if (widths.empty()) return 2;
  const std::size_t most = *std::max_element(widths.begin(), widths.end());

  // No settings file: only --port is used, whatever the user has configured.
  const std::string config = tempPath("orvanta-cli-bench-config");
  std::filesystem::create_directories(config);
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);

  std::vector<std::unique_ptr<ChildSimulator>> sims;
  std::vector<std::string> ports;
  for (std::size_t i = 0; i < most; ++i) {
    const std::string link = tempPath("orvanta-cli-bench-" + std::to_string(i));
    sims.push_back(std::make_unique<ChildSimulator>(std::vector<std::string>{"--family", family}, link,
                                                    "/dev/null"));
    if (!sims.back()->started() || !sims.back()->waitForLine(kLineWait)) {
      say("simulator %zu did not start", i);
      return 1;
    }
    ports.push_back(link);
  }

  say("orvanta-cli status --count 5, %s sensors, median of %d runs", family.c_str(), runs);
  std::vector<double> alone;
  for (int r = 0; r < runs; ++r)
    if (auto t = runWidth(ports, 1)) alone.push_back(*t);
  if (alone.empty()) return 1;
  const double base = median(alone);
  say("  1 process alone:   %.3f s", base);

  bool within = true;
  for (const std::size_t width : widths) {
    std::vector<double> times;
    for (int r = 0; r < runs; ++r)
      if (auto t = runWidth(ports, width)) times.push_back(*t);
    if (times.empty()) return 1;
    const double t = median(times);
    const double overhead = t / base - 1.0;
    within = within && overhead <= kAllowedOverhead;
    say("  %2zu side by side:  %.3f s  (%+.1f %% against one alone)", width, t, overhead * 100.0);
  }
  say(within ? "within one run plus 5 %%" : "OVER one run plus 5 %%");
  std::filesystem::remove_all(config);
  return within ? 0 : 1;
}
