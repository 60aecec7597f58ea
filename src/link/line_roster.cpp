/*
 * Stores the last scan's port and sensors under one lock. Readers get copies, while setReading and
 * moved edit the stored entries in place.
 */
#include "link/line_roster.h"

namespace orv {

void LineRoster::set(const std::string& port, std::vector<LineSensor> sensors) {
  std::lock_guard lock(mutex_);
  port_ = port;
  sensors_ = std::move(sensors);
}

void LineRoster::clear() {
  std::lock_guard lock(mutex_);
  port_.clear();
  sensors_.clear();
}

std::string LineRoster::port() const {
  std::lock_guard lock(mutex_);
  return port_;
}

std::vector<LineSensor> LineRoster::sensors() const {
  std::lock_guard lock(mutex_);
  return sensors_;
}

// Paged entries are left out, and so is every ADDRESSED entry at except, including duplicates.
std::vector<LineSensor> LineRoster::others(std::uint8_t except) const {
  std::lock_guard lock(mutex_);
  std::vector<LineSensor> out;
  for (const LineSensor& s : sensors_)
    if (s.family == SensorFamily::Addressed && s.address != except) out.push_back(s);
  return out;
}

// Every ADDRESSED entry at address gets the reading; an address not in the roster changes nothing.
void LineRoster::setReading(std::uint8_t address, const std::optional<LineReading>& reading) {
  std::lock_guard lock(mutex_);
  for (LineSensor& s : sensors_)
    if (s.family == SensorFamily::Addressed && s.address == address) s.reading = reading;
}

// Only ADDRESSED entries move, so a paged entry keeps address 0 even when from is 0.
void LineRoster::moved(std::uint8_t from, std::uint8_t to) {
  std::lock_guard lock(mutex_);
  for (LineSensor& s : sensors_)
    if (s.family == SensorFamily::Addressed && s.address == from) s.address = to;
}

}  // namespace orv
