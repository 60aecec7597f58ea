// orvanta-sensor-sim: one simulated sensor (or a line of ADDRESSED ones) on a pseudo-terminal linked
// at a given path, printing every frame in hex until SIGINT or SIGTERM.

#include <pthread.h>
#include <signal.h>

#include <algorithm>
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
         "  --echo       адаптер, возвращающий каждый принятый байт перед ответом\n";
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

  try {
    orv::SensorSimulator sim(options);
    sim.setJitter(kDemoJitter);
    const auto start = std::chrono::steady_clock::now();
    sim.setLogObserver([start](const orv::LogEntry& e) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.time - start).count();
      std::printf("%8lld.%03lld %s %s\n", static_cast<long long>(ms / 1000), static_cast<long long>(ms % 1000),
                  std::string(arrow(e.dir)).c_str(), orv::hexText(e.bytes).c_str());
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
    int signal = 0;
    sigwait(&stopSignals, &signal);
    sim.setLogObserver({});
    sim.stop();
  } catch (const std::exception& e) {
    std::cerr << "orvanta-sensor-sim: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
