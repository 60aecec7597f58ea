#pragma once
// Simulated sensors for tests that talk to one over a real pseudo-terminal.
//
//   class MyTest : public orv::SimFixture {};
//   TEST_F(MyTest, Finds) { startSim(orv::SimFamily::DIGITAL); open(simPort()) ... sim().framesReceived() }
//
// Thread rule: the fixture lives on the test thread; the simulator serves on its own thread and
// its members may be called from any thread.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sim/simulator.h"

namespace orv {

// Case tables over families print the family's name, not its bytes.
void PrintTo(SimFamily family, std::ostream* os);

// Options for one sensor of the family with a fresh link path of its own under the temp folder
// (unique per process and call), so that port names stay stable across reconnects.
SimulatorOptions simOptions(SimFamily family);

// A running simulator with those options (or the given ones).
std::unique_ptr<SensorSimulator> startSimulator(SimFamily family);
std::unique_ptr<SensorSimulator> startSimulator(const SimulatorOptions& options);

class SimFixture : public ::testing::Test {
 protected:
  SensorSimulator& startSim(SimFamily family);
  SensorSimulator& startSim(const SimulatorOptions& options);

  SensorSimulator& sim();                 // the running simulator (fails the test if none)
  std::string simPort() const;            // its stable link path
  std::string simSlavePath() const;       // /dev/pts/N of its current line
  void stopSim();                         // stops and removes it (the port disappears)

  void TearDown() override;

 private:
  std::unique_ptr<SensorSimulator> sim_;
};

}  // namespace orv
