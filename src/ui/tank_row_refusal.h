#pragma once
// Why a press of "Начать"/"Добавить", or hands-free recording, added no row to the tank table. The
// window says it: a press in a message, hands-free recording in the tab's notice.
//
// Thread rule: plain values; texts are made on the UI thread.

#include <QString>

#include <cstdint>

namespace orv {

enum class RowRefusalKind {
  Busy,              // an ANALOG row is still being added
  NoReading,         // the sensor has given no reading yet
  LineLeft,          // sensors are ticked, but the connection is not to their line
  NoLinePass,        // sensors are ticked, but no poll pass of their line has read the connected one
  OtherSensor,       // the rows are another sensor's readings
  TableFull,         // the table holds as many rows as a file may
  PortionNotNumber,  // the portion field holds no whole number of litres
  PortionZero,       // a portion of 0 after the first row
  FormNotNumbers,    // the limits or the maximum reading in the form are no numbers
  RowTooLong,        // litres and reading would run together in the row's text
};

struct RowRefusal {
  RowRefusalKind kind = RowRefusalKind::NoReading;
  std::uint8_t tableSensor = 0;  // OtherSensor: the address whose readings the rows are
  friend bool operator==(const RowRefusal&, const RowRefusal&) = default;
};

// The refusal as one sentence in the interface's language.
QString rowRefusalText(const RowRefusal& refusal);

}  // namespace orv
