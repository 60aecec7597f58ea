// orvanta-sensor-sim: one simulated sensor (or a line of ADDRESSED ones) on a pseudo-terminal linked
// at a given path, printing every frame in hex until SIGINT or SIGTERM. Lines on standard input move
// its reading (sim/sim_commands.h).
//
// Thread rule: the main thread waits for the stop signals and reads the commands; the simulator
// serves the line on its own thread and prints the frames from there (one printf per line, so the
// lines of both threads never mix).

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "orvanta_version.h"
#include "protocol/bytes.h"
#include "sim/sim_commands.h"
#include "sim/simulator.h"

namespace {

constexpr std::uint32_t kDemoJitter = 12;  // a live-looking counter the monitor still calls stable

// Asked for (--help) on standard output; after a wrong command line on standard error.
void usage(std::ostream& out = std::cerr) {
  out << "Использование: orvanta-sensor-sim --family addressed|digital|analog|bootloader --link ПУТЬ\n"
         "                          [--address N] [--firmware V] [--speed БОД] [--password П] [--echo]\n"
         "       orvanta-sensor-sim --bus N,M[,...] --link ПУТЬ [--firmware V] [--echo]\n"
         "       orvanta-sensor-sim --help | --version\n"
         "\n"
         "Имитатор датчика уровня топлива на псевдотерминале; ПУТЬ - ссылка на него, которую\n"
         "открывает монитор. Каждый кадр печатается в hex; SIGINT или SIGTERM завершают работу.\n"
         "  --family     семейство датчика или загрузчик микроконтроллера\n"
         "  --address N  сетевой адрес 1..255\n"
         "  --firmware V версия прошивки 0..255 (адресный датчик)\n"
         "  --speed БОД  скорость линии\n"
         "  --password П пароль доступа, 8 символов\n"
         "  --bus N,M    линия адресных датчиков с адресами N, M, ... (запрос, на который\n"
         "               отвечают несколько, сталкивается в один искажённый байт)\n"
         "  --echo       адаптер, возвращающий каждый принятый байт перед ответом\n"
         "\n"
      << orv::simCommandHelp();
}

bool parseNumber(std::string_view text, long long min, long long max, long long& out) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

std::string_view arrow(orv::Direction dir) {
  switch (dir) {
    case orv::Direction::Received:
      return "<-";
    case orv::Direction::Sent:
      return "->";
    case orv::Direction::Ignored:
      return "??";
  }
  return "  ";
}

using Clock = std::chrono::steady_clock;

// "   12.345": seconds since the start, as every printed line begins.
std::string stamp(Clock::time_point start, Clock::time_point at) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(at - start).count();
  char text[48];
  std::snprintf(text, sizeof text, "%8lld.%03lld", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000));
  return text;
}

// A command's answer on standard output, an error on standard error; the program goes on either way.
void answerCommand(orv::SensorSimulator& sim, std::string_view line, Clock::time_point start) {
  const orv::SimCommandResult result = orv::runSimCommand(sim, line);
  if (const auto* done = std::get_if<std::string>(&result)) {
    if (done->empty()) return;
    if (done->find('\n') != std::string::npos) {
      std::fputs(done->c_str(), stdout);  // the help
    } else {
      std::printf("%s == %s\n", stamp(start, Clock::now()).c_str(), done->c_str());
    }
    std::fflush(stdout);
    return;
  }
  const std::string command(line.substr(0, line.find_last_not_of(" \t\r") + 1));
  switch (std::get<orv::SimCommandError>(result)) {
    case orv::SimCommandError::Unknown:
      std::cerr << "orvanta-sensor-sim: неизвестная команда «" << command << "» (help - список команд)\n";
      break;
    case orv::SimCommandError::BadValue:
      std::cerr << "orvanta-sensor-sim: недопустимое значение в «" << command << "» (help - список команд)\n";
      break;
  }
}

// Serves until a stop signal: reads commands from standard input while it is open, and says when a
// pour is over. A background process may not read its terminal; it tries again a little later.
void serveCommands(orv::SensorSimulator& sim, const sigset_t& stopSignals, Clock::time_point start) {
  constexpr int kTickMs = 100;
  constexpr auto kTerminalRetry = std::chrono::seconds(1);
  const int stopFd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
  if (stopFd < 0) {
    int caught = 0;
    sigwait(&stopSignals, &caught);
    return;
  }
  bool inputOpen = true;
  Clock::time_point inputAgainAt{};
  std::string pending;
  bool wasPouring = false;
  while (true) {
    const bool readInput = inputOpen && Clock::now() >= inputAgainAt;
    pollfd fds[2] = {{stopFd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const int ready = poll(fds, readInput ? 2 : 1, kTickMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0 && (fds[0].revents & POLLIN)) break;
    if (ready > 0 && readInput && fds[1].revents != 0) {
      char chunk[512];
      const ssize_t n = (fds[1].revents & POLLNVAL) ? 0 : read(STDIN_FILENO, chunk, sizeof chunk);
      if (n > 0) {
        pending.append(chunk, static_cast<std::size_t>(n));
        for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
          answerCommand(sim, std::string_view(pending).substr(0, end), start);
          pending.erase(0, end + 1);
        }
        // A pour that a command ended or began is told by the command's own answer.
        wasPouring = sim.pouring();
      } else if (n < 0 && errno == EIO) {
        inputAgainAt = Clock::now() + kTerminalRetry;
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        if (!pending.empty()) answerCommand(sim, pending, start);
        pending.clear();
        inputOpen = false;  // the end of the input is no reason to stop serving
      }
    }
    const bool pouring = sim.pouring();
    if (wasPouring && !pouring) {
      std::printf("%s == %s\n", stamp(start, Clock::now()).c_str(), orv::heldText(sim).c_str());
      std::fflush(stdout);
    }
    wasPouring = pouring;
  }
  close(stopFd);
}

// "1,2,5": distinct addresses 1 to 255, at least two.
bool parseAddresses(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  while (true) {
    const std::size_t comma = text.find(',');
    long long n = 0;
    if (!parseNumber(text.substr(0, comma), 1, 255, n)) return false;
    const auto address = static_cast<std::uint8_t>(n);
    if (std::find(out.begin(), out.end(), address) != out.end()) return false;
    out.push_back(address);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return out.size() >= 2;
}

}  // namespace

int main(int argc, char** argv) {
  orv::SimulatorOptions options;
  bool haveFamily = false;
  std::vector<std::uint8_t> bus;
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "orvanta-sensor-sim " << orv::kVersion << '\n';
    return 0;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      usage(std::cout);
      return 0;
    }
    if (arg == "--echo") {
      options.echo = true;
      continue;
    }
    if (i + 1 >= argc) {
      usage();
      return 2;
    }
    const std::string_view value = argv[++i];
    long long n = 0;
    if (arg == "--family") {
      const auto family = orv::simFamilyFromName(value);
      if (!family) {
        usage();
        return 2;
      }
      options.family = *family;
      haveFamily = true;
    } else if (arg == "--bus" && parseAddresses(value, bus)) {
      options.address = bus.front();
      options.moreOnLine.assign(bus.begin() + 1, bus.end());
    } else if (arg == "--link") {
      options.linkPath = std::string(value);
    } else if (arg == "--address" && parseNumber(value, 1, 255, n)) {
      options.address = static_cast<std::uint8_t>(n);
    } else if (arg == "--firmware" && parseNumber(value, 0, 255, n)) {
      options.firmware = static_cast<std::uint8_t>(n);
    } else if (arg == "--speed" && parseNumber(value, 1, 4000000, n) && orv::baudConstant(static_cast<int>(n))) {
      options.speed = static_cast<int>(n);
    } else if (arg == "--password" && value.size() == 8) {
      options.password = std::string(value);
    } else {
      usage();
      return 2;
    }
  }
  // A line of several sensors is ADDRESSED: a paged sensor answers every frame, so it is alone.
  if (!bus.empty() && !haveFamily) {
    options.family = orv::SimFamily::Addressed;
    haveFamily = true;
  }
  if (!haveFamily || options.linkPath.empty() || (!bus.empty() && options.family != orv::SimFamily::Addressed)) {
    usage();
    return 2;
  }

  // Block the stop signals before the serving thread exists, so that only sigwait() sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Reading the terminal from the background then fails instead of stopping the simulator.
  signal(SIGTTIN, SIG_IGN);

  try {
    orv::SensorSimulator sim(options);
    sim.setJitter(kDemoJitter);
    const auto start = Clock::now();
    sim.setLogObserver([start](const orv::LogEntry& e) {
      std::printf("%s %s %s\n", stamp(start, e.time).c_str(), std::string(arrow(e.dir)).c_str(),
                  orv::hexText(e.bytes).c_str());
      std::fflush(stdout);
    });
    std::string who = std::string(orv::simFamilyName(options.family)) + " sensor";
    if (!bus.empty()) {
      who = std::string(orv::simFamilyName(options.family)) + " sensors";
      for (std::size_t k = 0; k < bus.size(); ++k) who += (k == 0 ? " at " : ",") + std::to_string(bus[k]);
    }
    if (options.echo) who += " behind an echoing adapter";
    std::printf("%s on %s -> %s at %d bit/s\n", who.c_str(), options.linkPath.c_str(), sim.slavePath().c_str(),
                options.speed);
    std::fflush(stdout);
    serveCommands(sim, stopSignals, start);
    sim.setLogObserver({});
    sim.stop();
  } catch (const std::exception& e) {
    std::cerr << "orvanta-sensor-sim: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
