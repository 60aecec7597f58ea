#pragma once
// The settings keys of the command line and their bridge to the form. Which family has which key
// and what each value may be come from the shared setting rules (calibration/setting_rules.h),
// the same that judge a settings file; here is how a key reads from and writes to the form.
//
// Thread rule: plain functions over the form; the form belongs to the command's thread.

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "calibration/sensor_settings_file.h"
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

// KEY=VALUE arguments: known keys (`min`/`max` or `minimum`/`maximum`), well-formed values, each
// key once. Numbers whose span differs between families wait for checkForFamily.
std::variant<std::vector<Assignment>, Failure> parseAssignments(const QStringList& args);

// A settings file's values (already read for this family) as assignments. Unchanged ANALOG volt
// limits in tenths are left out: the write keeps what the sensor holds.
std::variant<std::vector<Assignment>, Failure> fileAssignments(std::span<const FileSetting> settings,
                                                               SensorFamily family, Display& form);
// `over` replaces the keys it names in `base`.
std::vector<Assignment> mergeAssignments(std::vector<Assignment> base, std::span<const Assignment> over);

// After the search and the fill, before any write byte: every key belongs to the family and
// every value is one its field takes, judged together with what the sensor holds now; a refused
// number names the span of this sensor's family and output type.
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
