/*
 * Starts and holds one SensorSimulator for a fixture, giving each simulator its own link path
 * under the system temp folder. Each startSim replaces the held simulator, stopSim and TearDown
 * drop it, and the path accessors return empty strings when none runs.
 */
#include "support/sim_fixture.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace orv {

void PrintTo(SimFamily family, std::ostream* os) { *os << simFamilyName(family); }

SimulatorOptions simOptions(SimFamily family) {
  static std::atomic<int> serial{0};
  SimulatorOptions options;
  options.family = family;
  // The process id and an atomic per-process counter keep names distinct across test processes and
  // across calls, even from several threads.
  const std::string name = "orvanta-sim-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
  options.linkPath = (std::filesystem::temp_directory_path() / name).string();
  return options;
}

std::unique_ptr<SensorSimulator> startSimulator(SimFamily family) {
  return startSimulator(simOptions(family));
}

std::unique_ptr<SensorSimulator> startSimulator(const SimulatorOptions& options) {
  return std::make_unique<SensorSimulator>(options);
}

SensorSimulator& SimFixture::startSim(SimFamily family) { return startSim(simOptions(family)); }

SensorSimulator& SimFixture::startSim(const SimulatorOptions& options) {
  // The new simulator is built before the assignment destroys any previous one.
  sim_ = startSimulator(options);
  return *sim_;
}

SensorSimulator& SimFixture::sim() {
  if (!sim_) {
    ADD_FAILURE() << "no simulator started";
    // Records the failure and then throws, so the test stops instead of dereferencing a null
    // pointer.
    throw std::logic_error("no simulator started");
  }
  return *sim_;
}

std::string SimFixture::simPort() const { return sim_ ? sim_->portPath() : std::string(); }

std::string SimFixture::simSlavePath() const { return sim_ ? sim_->slavePath() : std::string(); }

void SimFixture::stopSim() { sim_.reset(); }

void SimFixture::TearDown() { sim_.reset(); }

}  // namespace orv
