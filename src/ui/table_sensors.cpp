/*
 * Keeps the tank table's extra sensor columns in step with the list and decides, from the shared
 * application state, which sensors may be recorded. A press goes through takeLevel and then
 * rowAdded. takeLevel checks which sensor is connected and stores the other sensors' cells in
 * pending_; rowAdded moves them into columns_ and takes a snapshot of the recording sensors.
 * lastRowRemoved and replaced shrink or swap the columns, and replaced adopts a staged set only
 * when its row count matches. bannerShown tracks the connected address, and dropUnreadable,
 * reached from it and from takeLevel, prunes ticked sensors only while the table has no rows.
 */
#include "ui/table_sensors.h"

#include <algorithm>

#include "link/app_state.h"
#include "link/diagnostics.h"
#include "link/qt_serial_port.h"
#include "ui/table_sensors_dialog.h"

namespace orv {

TableSensors::TableSensors(const AppState& state, std::function<std::string()> connectedPort, QObject* parent)
    : QObject(parent), state_(state), connectedPort_(std::move(connectedPort)) {}

bool TableSensors::onScannedLine() const {
  if (state_.family != SensorFamily::Addressed) return false;
  const std::string line = state_.line.port();
  // A missing port callback counts as no port, and an empty port on either side means not on the
  // line; the two ports are compared through portKey rather than as raw strings.
  const std::string port = connectedPort_ ? connectedPort_() : std::string();
  return !line.empty() && !port.empty() && portKey(line) == portKey(port);
}

bool TableSensors::available() const { return state_.connected && onScannedLine() && !offered().empty(); }

std::vector<std::uint8_t> TableSensors::offered() const {
  std::vector<std::uint8_t> out;
  // Only the addresses are kept, in the order that the roster's others() returns.
  for (const LineSensor& s : state_.line.others(state_.sensorAddress)) out.push_back(s.address);
  return out;
}

void TableSensors::choose(QWidget* parent) {
  if (!available()) return;
  // choice_ defaults to platformChoice and setChoice can replace it; a nullopt result leaves the
  // ticked sensors as they were.
  const auto chosen = choice_(parent, offered(), ticked());
  if (!chosen) return;
  setTicked(*chosen);
}

void TableSensors::setTicked(std::vector<std::uint8_t> addresses) {
  // Rows already in keep the cells of the sensors still chosen.
  const std::uint8_t first = columns_.cells.empty() ? state_.sensorAddress.load() : columns_.firstAddress;
  // The new columns keep the current row count, and the loop below relies on this when it indexes
  // columns_.cells by row. Example: sensors 5 and 7 ticked over three rows, then 7 and 9: column 0
  // (sensor 7) copies old column 1 row by row, and column 1 (sensor 9) keeps the empty cells that
  // emptyRows made.
  TankColumns next = TankColumns::emptyRows(first, addresses, columns_.cells.size());
  for (std::size_t c = 0; c < addresses.size(); ++c) {
    const auto was = std::find(columns_.addresses.begin(), columns_.addresses.end(), addresses[c]);
    if (was == columns_.addresses.end()) continue;
    const auto from = std::size_t(was - columns_.addresses.begin());
    for (std::size_t r = 0; r < next.cells.size(); ++r) next.cells[r][c] = columns_.cells[r][from];
  }
  columns_ = std::move(next);
  std::string list;
  for (std::uint8_t a : columns_.addresses) list += ' ' + std::to_string(a);
  // With no ticked sensors, the log names only the first address.
  diag("table sensors: " + std::to_string(columns_.firstAddress) + (list.empty() ? "" : " and" + list));
  emit sensorsChanged(columns_.firstAddress, columns_.addresses);
}

void TableSensors::bannerShown(Banner state) {
  // Shown as the connection is declared: family, address and port are the new sensor's by then.
  if (state == Banner::Connected) {
    connectedAddress_ = state_.sensorAddress.load();
    dropUnreadable();
  }
  // A settings write moved the connected sensor: its rows follow it to its new address.
  if (state == Banner::AddressChange) {
    const std::uint8_t now = state_.sensorAddress;
    // The rows follow only if they belonged to the sensor that was connected before the change;
    // rows of another sensor keep their owner.
    if (rowsSensor_ && connectedAddress_ && *rowsSensor_ == *connectedAddress_) rowsSensor_ = now;
    connectedAddress_ = now;
  }
}

void TableSensors::dropUnreadable() {
  // Rows already in keep their columns: rows of another sensor are refused instead.
  if (columns_.single() || !columns_.cells.empty()) return;
  std::vector<std::uint8_t> readable;
  // Off the scanned line, readable stays empty, so every ticked sensor is dropped.
  if (onScannedLine()) {
    const std::vector<std::uint8_t> others = offered();
    for (const std::uint8_t address : columns_.addresses)
      if (std::find(others.begin(), others.end(), address) != others.end()) readable.push_back(address);
  }
  // setTicked, which logs and signals, runs only when something was dropped.
  if (readable == columns_.addresses) return;
  diag("table sensors: the connected sensor cannot read every ticked one with it");
  setTicked(std::move(readable));
}

std::variant<int, RowRefusal> TableSensors::takeLevel() {
  // Cleared first so that cells from a refused press can never reach rowAdded.
  pending_.reset();
  if (columns_.cells.empty()) {
    dropUnreadable();
  } else if (rowsSensor_ &&
             (state_.family != SensorFamily::Addressed || state_.sensorAddress != *rowsSensor_)) {
    diag("tank row: the rows are sensor " + std::to_string(*rowsSensor_) + "'s, another sensor is connected");
    return RowRefusal{RowRefusalKind::OtherSensor, *rowsSensor_};
  }
  if (columns_.single()) {
    const int level = state_.level;
    // A level of kNoLevel means no reading, and the row is refused rather than stored.
    if (level == kNoLevel) return RowRefusal{RowRefusalKind::NoReading};
    return level;
  }
  if (!state_.connected || !onScannedLine()) {
    diag("tank row: not connected to the line of the table's sensors");
    return RowRefusal{RowRefusalKind::LineLeft};
  }
  // One pass gives every reading of the row: the connected sensor's and the others'.
  const LinePassSnapshot pass = state_.linePass.latest();
  // Pass 0 means no pass has been published; a pass taken while another sensor was connected would
  // mix sensors in one row.
  if (pass.pass == 0 || pass.connectedAddress != state_.sensorAddress) {
    diag("tank row: no poll pass of the line to record");
    return RowRefusal{RowRefusalKind::NoLinePass};
  }
  std::vector<TankCell> cells;
  for (const std::uint8_t address : columns_.addresses) {
    const auto level = pass.levelOf(address);
    // A sensor that the pass did not read gets an empty cell, and the row is still taken.
    cells.push_back(level ? TankCell{*level} : TankCell{});
  }
  pending_ = std::move(cells);
  // The first column comes from the same pass as the others, not from the live level.
  return pass.connectedLevel;
}

void TableSensors::rowAdded() {
  if (columns_.cells.empty()) {
    // Only the multi-sensor path fills pending_, so a first row taken on the single-sensor path
    // leaves firstAddress unchanged.
    if (pending_) columns_.firstAddress = state_.sensorAddress;
    rowsSensor_.reset();
    // Rows from a paged sensor leave rowsSensor_ empty, so takeLevel refuses no later sensor.
    if (state_.family == SensorFamily::Addressed) rowsSensor_ = state_.sensorAddress.load();
  }
  // Cells taken for other sensors than the table's now would not fit its columns.
  const bool fits = pending_ && pending_->size() == columns_.addresses.size();
  // Example: pending_ holds two cells but a third sensor was ticked between the press and the add;
  // the sizes differ, so the row gets three empty cells.
  columns_.cells.push_back(fits ? *pending_ : std::vector<TankCell>(columns_.addresses.size()));
  pending_.reset();
  // rowSensors_ gains one entry per row, nullopt when nothing was connected.
  rowSensors_.push_back(sensorsNow());
}

void TableSensors::lastRowRemoved() {
  if (!columns_.cells.empty()) columns_.cells.pop_back();
  if (!rowSensors_.empty()) rowSensors_.pop_back();
  // An emptied table belongs to no sensor, so any connection may start new rows.
  if (columns_.cells.empty()) rowsSensor_.reset();
}

TableSensors::RowSensors TableSensors::sensorsNow() const {
  if (!state_.connected) return std::nullopt;
  std::vector<RecordedSensor> out;
  RecordedSensor connected;
  connected.family = state_.family;
  connected.address = state_.sensorAddress;
  // kNoFirmware becomes -1, RecordedSensor's value for not known.
  connected.firmware = state_.firmware == kNoFirmware ? -1 : state_.firmware.load();
  if (connectedPort_) connected.port = connectedPort_();
  if (const auto points = state_.readPoints.latest()) {
    connected.full = points->full;
    connected.empty = points->empty;
  }
  out.push_back(std::move(connected));
  if (columns_.single()) return out;
  const std::vector<LineSensor> roster = state_.line.sensors();
  for (const std::uint8_t address : columns_.addresses) {
    RecordedSensor other;
    other.address = address;
    other.port = state_.line.port();
    // The loop does not break, so if the roster lists an address twice the last entry wins; a
    // sensor missing from the roster keeps firmware -1 and no full or empty value.
    for (const LineSensor& s : roster) {
      if (s.family != SensorFamily::Addressed || s.address != address) continue;
      other.firmware = s.firmware;
      if (s.reading) {
        other.full = s.reading->full;
        other.empty = s.reading->empty;
      }
    }
    out.push_back(std::move(other));
  }
  return out;
}

void TableSensors::replaced(std::size_t rows) {
  rowsSensor_.reset();
  // A staged set whose row count differs from the new list is discarded.
  if (staged_ && staged_->cells.size() == rows) {
    columns_ = std::move(*staged_);
    if (rows > 0) rowsSensor_ = columns_.firstAddress;
  } else {
    // A one-sensor table: its file names no sensor, and the sensors ticked before have no
    // readings in its rows.
    columns_ = TankColumns::emptyRows(columns_.firstAddress, {}, rows);
  }
  staged_.reset();
  pending_.reset();
  // The replacing rows were not recorded here, so their sensors are unknown.
  rowSensors_.assign(rows, std::nullopt);
  emit sensorsChanged(columns_.firstAddress, columns_.addresses);
}

RecordedTable TableSensors::recorded(const std::vector<std::int64_t>& litres,
                                     const std::vector<std::int64_t>& firstReadings) const {
  RecordedTable table;
  table.addresses.reserve(columns_.addresses.size() + 1);
  table.addresses.push_back(columns_.firstAddress);
  for (const std::uint8_t address : columns_.addresses) table.addresses.push_back(address);
  table.litres = litres;
  // The row count follows firstReadings; a row beyond the kept cells gets empty cells for every
  // ticked column.
  for (std::size_t r = 0; r < firstReadings.size(); ++r) {
    std::vector<TankCell> row{TankCell{firstReadings[r]}};
    for (std::size_t c = 0; c < columns_.addresses.size(); ++c)
      row.push_back(r < columns_.cells.size() ? columns_.cells[r][c] : TankCell{});
    table.readings.push_back(std::move(row));
  }
  const std::vector<LineSensor> roster = state_.line.sensors();
  const std::string port = state_.line.port();
  for (const std::uint8_t address : table.addresses) {
    RecordedSensor known;
    known.address = address;
    for (const LineSensor& s : roster) {
      if (s.family != SensorFamily::Addressed || s.address != address) continue;
      known.firmware = s.firmware;
      // The port is set only for addresses found in the roster.
      known.port = port;
      if (s.reading) {
        known.full = s.reading->full;
        known.empty = s.reading->empty;
      }
    }
    // When known, the live firmware of the connected sensor overrides the roster's value.
    if (address == state_.sensorAddress && state_.connected && state_.firmware != kNoFirmware)
      known.firmware = state_.firmware;
    table.sensors.push_back(known);
  }
  return table;
}

std::optional<std::vector<std::uint8_t>> TableSensors::platformChoice(QWidget* parent,
                                                                      const std::vector<std::uint8_t>& offered,
                                                                      const std::vector<std::uint8_t>& ticked) {
  TableSensorsDialog dialog(offered, ticked, parent);
  // Any result other than Accepted, such as closing the dialog, counts as a cancel.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.ticked();
}

}  // namespace orv
