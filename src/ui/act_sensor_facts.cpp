/*
 * Works out which sensor facts the act can print for each table column, from the sensors recorded
 * with each row. actSensorsOf gathers one recorder per relevant row. For the list's own column
 * that is the row's first recorded sensor; for each further column it is the sensor with that
 * column's address. actSensorOf reduces each list through agreed, which keeps a fact only when
 * every recorder has it and all are equal. Unknown facts become SensorFamily::None, -1, or are
 * left as ActSensor sets them.
 */
#include "ui/act_sensor_facts.h"

#include <algorithm>

namespace orv {
namespace {

// The value every recorder agrees on; nullopt when one does not know it or two differ.
template <typename Fact>
auto agreed(const std::vector<std::optional<RecordedSensor>>& recorders, Fact fact)
    -> std::optional<typename std::invoke_result_t<Fact, const RecordedSensor&>::value_type> {
  // Starts empty, so an empty recorder list gives nullopt: with no row nothing is agreed.
  std::optional<typename std::invoke_result_t<Fact, const RecordedSensor&>::value_type> value;
  for (const auto& recorder : recorders) {
    // A single row whose sensor is unknown is enough to make the whole fact unknown.
    if (!recorder) return std::nullopt;
    const auto known = fact(*recorder);
    // Firmwares 12, 12, 13: the third differs from the stored 12, and the fact becomes unknown.
    if (!known || (value && *value != *known)) return std::nullopt;
    value = known;
  }
  return value;
}

}  // namespace

ActSensor actSensorOf(const std::vector<std::optional<RecordedSensor>>& recorders) {
  ActSensor sensor;
  using Family = std::optional<SensorFamily>;
  sensor.family = agreed(recorders, [](const RecordedSensor& s) { return Family(s.family); })
                      .value_or(SensorFamily::None);
  // An address is sought only when every recorder agrees on the Addressed family; otherwise
  // address is left as ActSensor sets it.
  if (sensor.family == SensorFamily::Addressed)
    sensor.address = agreed(recorders, [](const RecordedSensor& s) { return std::optional<int>(s.address); })
                         .value_or(-1);
  sensor.firmware = agreed(recorders, [](const RecordedSensor& s) {
                      // A negative firmware counts as unknown, just as an empty port does below.
                      return s.firmware < 0 ? std::nullopt : std::optional<int>(s.firmware);
                    }).value_or(-1);
  const auto port = agreed(recorders, [](const RecordedSensor& s) {
    return s.port.empty() ? std::nullopt : std::optional<std::string>(s.port);
  });
  if (port) sensor.port = QString::fromStdString(*port);
  // Full and empty as one pair: a table taken under two calibrations has neither.
  using Points = std::optional<std::pair<std::uint32_t, std::uint32_t>>;
  const auto points = agreed(recorders, [](const RecordedSensor& s) {
    // Both points must be known in a row, and the pair is compared as a whole: equal full values
    // with differing empty values still give neither.
    return s.full && s.empty ? Points(std::pair{*s.full, *s.empty}) : std::nullopt;
  });
  if (points) {
    sensor.full = QString::number(points->first);
    sensor.empty = QString::number(points->second);
  }
  return sensor;
}

std::vector<ActSensor> actSensorsOf(const std::vector<TableSensors::RowSensors>& rows, const TankColumns& columns) {
  std::vector<ActSensor> out;
  std::vector<std::optional<RecordedSensor>> recorders;
  // Column zero uses each row's first recorded sensor; a row with no list, or an empty one, counts
  // as unknown and so blocks agreement.
  for (const auto& row : rows) recorders.push_back(row && !row->empty() ? std::optional(row->front()) : std::nullopt);
  out.push_back(actSensorOf(recorders));

  for (std::size_t c = 0; c < columns.addresses.size(); ++c) {
    const std::uint8_t address = columns.addresses[c];
    recorders.clear();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // Rows outside the cell grid, or without a reading in this column, are skipped rather than
      // counted as unknown.
      const bool read = r < columns.cells.size() && c < columns.cells[r].size() && columns.cells[r][c];
      if (!read) continue;
      std::optional<RecordedSensor> recorder;
      if (rows[r] && !rows[r]->empty()) {
        // The sensors ticked when the row was taken: this column's by its address.
        const auto found = std::find_if(rows[r]->begin() + 1, rows[r]->end(),
                                        [address](const RecordedSensor& s) { return s.address == address; });
        if (found != rows[r]->end()) recorder = *found;
      }
      recorders.push_back(recorder);
    }
    out.push_back(actSensorOf(recorders));
  }
  return out;
}

}  // namespace orv
