#pragma once
// The sensors a tank table records: the connected one, whose readings are the list's rows, and
// the other sensors of its line that the technician ticked ("Таблица" → "Датчики таблицы…"). Each
// row takes every reading from one poll pass of the line; the further readings are kept here,
// row for row beside the list, and the tank controller keeps them in step on every add, delete
// and replace. The rows are one sensor's: once the table has rows, a row is taken only while the
// sensor of its first column is the connected one.
//
// Thread rule: UI thread only. The pass is read from the application state's pass board, which
// the link thread publishes; the roster is read through its own lock.

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "calibration/tank_columns.h"
#include "link/banner.h"
#include "link/sensor_family.h"
#include "ui/tank_row_refusal.h"

class QWidget;

namespace orv {

struct AppState;

// What is known of one recorded sensor, as last read from it.
struct RecordedSensor {
  std::uint8_t address = 0;  // of an ADDRESSED sensor
  SensorFamily family = SensorFamily::Addressed;
  int firmware = -1;  // -1: not known
  std::string port;
  std::optional<std::uint32_t> full;   // "Полный"; none while no status answer was read
  std::optional<std::uint32_t> empty;  // "Пустой"
};

// The table as several sensors see it: for the calibration act and anything else that needs every
// column.
struct RecordedTable {
  std::vector<std::uint8_t> addresses;          // the connected sensor first, then the ticked ones
  std::vector<std::int64_t> litres;             // per row
  std::vector<std::vector<TankCell>> readings;  // per row, one per address (same order)
  std::vector<RecordedSensor> sensors;          // one per address (same order)
};

class TableSensors : public QObject {
  Q_OBJECT
 public:
  // Asks which sensors to record besides the connected one; nullopt when the user cancels.
  using Choice = std::function<std::optional<std::vector<std::uint8_t>>(
      QWidget* parent, const std::vector<std::uint8_t>& offered, const std::vector<std::uint8_t>& ticked)>;

  // `connectedPort` gives the connected sensor's port. The state outlives this object.
  TableSensors(const AppState& state, std::function<std::string()> connectedPort, QObject* parent = nullptr);

  // Connected to a sensor of a line whose other sensors a scan found: "Датчики таблицы…" applies.
  bool available() const;
  // The other sensors of the connected sensor's line, by address.
  std::vector<std::uint8_t> offered() const;
  // "Датчики таблицы…": asks, then records the chosen sensors from the next row on. Rows already
  // in keep their cells for sensors still chosen; a newly chosen sensor has empty cells in them.
  void choose(QWidget* parent);
  void setTicked(std::vector<std::uint8_t> addresses);
  const std::vector<std::uint8_t>& ticked() const { return columns_.addresses; }

  // A banner state the poll showed. A new connection off the scanned line, or to one of the
  // ticked sensors, leaves an empty table's ticked sensors that it cannot read together.
  void bannerShown(Banner state);

  // The tank controller's hooks, in the order of a press: the connected sensor's level for a new
  // row, or why it takes none (while sensors are ticked the level comes from the last pass that
  // read the connected sensor, whose other readings the row then takes too), then rowAdded once
  // the row is in the list.
  std::variant<int, RowRefusal> takeLevel();
  void rowAdded();
  void lastRowRemoved();
  // The list was replaced by `rows` rows: the staged columns (an opened file's, a recovery
  // file's) take over; without them the rows get empty cells.
  void stage(TankColumns columns) { staged_ = std::move(columns); }
  void replaced(std::size_t rows);

  const TankColumns& columns() const { return columns_; }
  // Per row of the list, the sensors that recorded it as they were at that moment: the connected
  // one first, then each sensor ticked then. nullopt: a row not recorded here (from a file, or
  // taken while no sensor was connected), whose sensors are not known.
  using RowSensors = std::optional<std::vector<RecordedSensor>>;
  const std::vector<RowSensors>& rowSensors() const { return rowSensors_; }
  // The whole table of several sensors, for `litres` of the list's rows.
  RecordedTable recorded(const std::vector<std::int64_t>& litres, const std::vector<std::int64_t>& firstReadings) const;

  void setChoice(Choice choice) { choice_ = std::move(choice); }
  static std::optional<std::vector<std::uint8_t>> platformChoice(QWidget* parent,
                                                                 const std::vector<std::uint8_t>& offered,
                                                                 const std::vector<std::uint8_t>& ticked);

 signals:
  // The recorded sensors changed: the connected one's address and the ticked ones.
  void sensorsChanged(std::uint8_t first, const std::vector<std::uint8_t>& others);

 private:
  // The connection is to an ADDRESSED sensor on the port of the last line scan.
  bool onScannedLine() const;
  // An empty table keeps only the ticked sensors the connection can read with it.
  void dropUnreadable();

  const AppState& state_;
  std::function<std::string()> connectedPort_;
  Choice choice_ = &TableSensors::platformChoice;
  TankColumns columns_;                  // the ticked sensors and the cells of the rows in the list
  std::optional<TankColumns> staged_;
  std::optional<std::vector<TankCell>> pending_;  // the cells of the row being added
  std::vector<RowSensors> rowSensors_;            // one per row of the list

  RowSensors sensorsNow() const;
  // The ADDRESSED sensor whose readings the list's rows are; none while the table is empty, its
  // first row came from a paged sensor, or its file did not name one.
  std::optional<std::uint8_t> rowsSensor_;
  std::optional<std::uint8_t> connectedAddress_;  // as the connection was declared, moved with the sensor
};

}  // namespace orv
