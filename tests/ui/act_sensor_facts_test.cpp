// The act's facts of each column's sensor, from the sensors that recorded its rows: a fact is
// printed only where every row behind the column knows it and all agree.

#include <gtest/gtest.h>

#include "ui/act_sensor_facts.h"

namespace orv::test {
namespace {

// Builds an addressed-family RecordedSensor whose defaults (port /dev/ttyUSB0, firmware 23, full
// 3900, empty 40) are the same for every call, so each case changes only the fact it is about.
RecordedSensor addressed(std::uint8_t address, std::string port = "/dev/ttyUSB0", int firmware = 23,
                         std::optional<std::uint32_t> full = 3900, std::optional<std::uint32_t> empty = 40) {
  return {address, SensorFamily::Addressed, firmware, std::move(port), full, empty};
}

// A digital sensor recorded with address 0; the expected column shows address -1 for it, so that 0
// is not printed as an address.
RecordedSensor digital() { return {0, SensorFamily::Digital, 7, "/dev/ttyUSB1", 4095, 12}; }

// One scenario: a nullopt entry in rows is a row loaded from a file with no sensor known, and
// expected holds one ActSensor per column the call should return.
struct FactsCase {
  const char* name;
  std::vector<TableSensors::RowSensors> rows;
  TankColumns columns;
  std::vector<ActSensor> expected;
};

TEST(ActSensorFacts, ColumnsNameOnlyWhatTheirRowsAgreeOn) {
  using Rows = std::vector<RecordedSensor>;
  // Default-constructed, this is the column with no fact known, expected wherever any row behind
  // the column came from a file.
  const ActSensor unknown;
  // Full and empty are expected as text; a fact the rows disagree on comes back as "" for text, or
  // -1 for the address.
  const ActSensor five{SensorFamily::Addressed, 5, 23, "/dev/ttyUSB0", "3900", "40"};
  const ActSensor six{SensorFamily::Addressed, 6, 23, "/dev/ttyUSB0", "3900", "40"};
  const std::vector<FactsCase> cases{
      {"one sensor recorded every row", {Rows{addressed(5)}, Rows{addressed(5)}}, {}, {five}},
      {"a paged sensor has no address", {Rows{digital()}}, {}, {{SensorFamily::Digital, -1, 7, "/dev/ttyUSB1", "4095", "12"}}},
      {"rows from a file", {std::nullopt, std::nullopt}, {}, {unknown}},
      {"a file continued with a sensor", {std::nullopt, Rows{addressed(5)}}, {}, {unknown}},
      {"two sensors on two ports share a family and firmware",
       {Rows{addressed(5)}, Rows{addressed(6, "/dev/ttyUSB3")}},
       {},
       {{SensorFamily::Addressed, -1, 23, "", "3900", "40"}}},
      {"recalibrated between rows", {Rows{addressed(5)}, Rows{addressed(5, "/dev/ttyUSB0", 23, 4000, 40)}}, {},
       {{SensorFamily::Addressed, 5, 23, "/dev/ttyUSB0", "", ""}}},
      {"firmware and calibration never read",
       {Rows{addressed(5, "/dev/ttyUSB0", -1, std::nullopt, std::nullopt)}},
       {},
       {{SensorFamily::Addressed, 5, -1, "/dev/ttyUSB0", "", ""}}},
      {"a ticked sensor counts only the rows it has a reading in",
       {Rows{addressed(5)}, Rows{addressed(5), addressed(6)}},
       {5, {6}, {{std::nullopt}, {TankCell{900}}}},
       {five, six}},
      {"a ticked sensor's readings in rows from a file",
       {std::nullopt, Rows{addressed(5), addressed(6)}},
       {5, {6}, {{TankCell{800}}, {TankCell{900}}}},
       {unknown, unknown}},
      {"columns follow the ticked addresses, not their order then",
       {Rows{addressed(5), addressed(7), addressed(6)}},
       {5, {6, 7}, {{TankCell{900}, TankCell{950}}}},
       {five, six, {SensorFamily::Addressed, 7, 23, "/dev/ttyUSB0", "3900", "40"}}},
      {"no rows at all", {}, {}, {unknown}},
  };
  // Each case runs under its own name, so a failure says which scenario broke.
  for (const FactsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<ActSensor> sensors = actSensorsOf(c.rows, c.columns);
    // ASSERT rather than EXPECT, so that the loop below never indexes past the shorter vector.
    ASSERT_EQ(sensors.size(), c.expected.size());
    for (std::size_t i = 0; i < sensors.size(); ++i) {
      SCOPED_TRACE(i);
      // Each field is compared on its own line, so a failure names the fact that differs.
      EXPECT_EQ(sensors[i].family, c.expected[i].family);
      EXPECT_EQ(sensors[i].address, c.expected[i].address);
      EXPECT_EQ(sensors[i].firmware, c.expected[i].firmware);
      EXPECT_EQ(sensors[i].port, c.expected[i].port);
      EXPECT_EQ(sensors[i].full, c.expected[i].full);
      EXPECT_EQ(sensors[i].empty, c.expected[i].empty);
    }
  }
}

}  // namespace
}  // namespace orv::test
