#pragma once
// One simulated sensor and the test's raw port on its line.

#include <string>

#include "raw_port.h"
#include "sim/simulator.h"

namespace orv {

inline SimulatorOptions optionsFor(SimFamily family) {
  SimulatorOptions options;
  options.family = family;
  return options;
}

struct SimOnPty {
  explicit SimOnPty(const SimulatorOptions& options) : sim(options), port(sim.slavePath(), options.speed) {}
  explicit SimOnPty(SimFamily family) : SimOnPty(optionsFor(family)) {}

  SensorSimulator sim;
  RawPort port;
};

// A link path under the test temp folder that no other test process uses.
std::string uniqueLinkPath(const std::string& name);

// Last byte is the CRC-8 of all before it.
bool endsWithCheckByte(const Bytes& bytes);

}  // namespace orv
