#pragma once
// The settings keys of the command line and their bridge to the form: which family has which key,
// what each value may be, how a key reads from and writes to the form the operations use.
//
// Thread rule: plain functions over the form; the form belongs to the command's thread.

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "cli/outcome.h"
#include "cli/output.h"
#include "link/display.h"
#include "link/sensor_family.h"

namespace orv::cli {

enum class Key {
  address, filter, range, thermal, frequency, self_generation,  // addressed (filter: all)
  min, max, generation, interval, speed,                       // digital (min, max: analog too)
  output, pull_up,                                             // analog
};

struct Assignment {
  Key key;
  QString value;  // canonical: decimal digits, "0"/"1" for flags, the English word otherwise
};

// KEY=VALUE arguments: known keys, well-formed values, each key once. Nothing about the family.
std::variant<std::vector<Assignment>, Failure> parseAssignments(const QStringList& args);

// After the search and the fill, before any write byte: every key belongs to the family and
// every value is one its field takes, judged together with what the sensor holds now.
Outcome checkForFamily(std::span<const Assignment> assignments, SensorFamily family, Display& form);

// Puts the values into the form as a user would type and pick them.
void applyToForm(std::span<const Assignment> assignments, SensorFamily family, Display& form);

// The keys the family shows, as the fill left them.
std::vector<Key> keysOf(SensorFamily family);
std::string_view keyName(Key key);
// The value of a key in the form, for printing; Null when the form holds nothing readable.
Value readKey(Key key, Display& form);
// Whether the form now holds the assigned value (what the sensor reported back).
bool formHolds(const Assignment& assignment, Display& form);

// English family name as printed: addressed, digital, analog.
QString familyName(SensorFamily family);

}  // namespace orv::cli
