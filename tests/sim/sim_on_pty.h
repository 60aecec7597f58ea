#pragma once
// One simulated sensor and the test's raw port on its line.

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

// Last byte is the CRC-8 of all before it.
bool endsWithCheckByte(const Bytes& bytes);

}  // namespace orv
