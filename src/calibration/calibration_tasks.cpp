#include "calibration/calibration_tasks.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "calibration/form_numbers.h"
#include "calibration/task_guard.h"
#include "calibration/waits.h"
#include "link/page_sequences.h"
#include "protocol/bytes.h"
#include "protocol/frames.h"
#include "protocol/pages.h"

namespace orv {
namespace {

using Point = CalibrationPoint;

// Where the new value of the point comes from.
struct Source {
  Point point;
  std::optional<std::uint32_t> typed;  // empty: the measuring counter of page 2
  bool extraPassword = false;          // ANALOG fullFromCounter asks once more before the save
};

std::uint32_t typedValue(const CalibrationInput& input) {
  const auto value = wholeValue(input.entry);
  if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max())
    throw EntryFailure("calibration entry \"" + input.entry.toStdString() + "\" is no value to write");
  return static_cast<std::uint32_t>(*value);
}

WriteOutcome addressedSequence(Link& link, const Bytes& frame, std::size_t answerLength) {
  send(link, frame);
  link.ui.showBanner(Banner::SettingsWritten);
  link.pause(kAddressedStoreWait);
  link.ui.showBanner(Banner::Stable);
  receive(link, answerLength);  // not evaluated: the next fill shows what the sensor took
  return WriteOutcome::Written;
}

WriteOutcome pagedSequence(Link& link, const Source& source) {
  if (!accessGranted(link)) return WriteOutcome::Refused;
  link.pause(kBeforePageRead);
  const auto page2 = exchange(link, kReadPage2, kPageRead);
  if (page2.size() != kPageRead) return WriteOutcome::Unreadable;  // nothing safe to copy from

  // A complete page 2 holds every field below, so the reads cannot come back empty.
  const bool digital = link.state.family == SensorFamily::Digital;
  const std::uint32_t value =
      source.typed ? *source.typed : *(digital ? digitalCounter(page2) : analogCounter(page2));
  const auto setPoint = [&](auto& config) {
    (source.point == Point::Full ? config.full : config.empty) = value;
  };

  if (digital) {
    DigitalConfig config = *readDigitalConfig(page2);
    setPoint(config);
    exchange(link, digitalPage3Write(config), kPageWriteLongRead);  // answer discarded
    return WriteOutcome::Written;
  }

  const auto page1 = exchange(link, kReadPage1, kPageRead);
  if (source.extraPassword) sendAccessPassword(link);
  AnalogConfig config = *readAnalogConfig(page2);
  setPoint(config);
  saveAnalogPages(link, analogBody(config, *readAnalogReserved(page2)), page1);
  return WriteOutcome::Written;
}

}  // namespace

CalibrationInput readCalibrationInput(Display& ui, CalibrationPoint point) {
  const Field field = point == Point::Full ? Field::fullValue : Field::emptyValue;
  return {ui.readForm({field}).text(field)};
}

WriteOutcome calibrateFromCounter(Link& link, CalibrationPoint point) {
  const bool full = point == Point::Full;
  return runGuarded(link, full ? "FullCurrent" : "EmptyCurrent", [&link, full, point] {
    if (full) link.ui.showBanner(Banner::PleaseWait);  // stays for the paged families until the counter settles
    const SensorFamily family = link.state.family;
    if (family == SensorFamily::None) return WriteOutcome::NoSensor;
    if (family == SensorFamily::Addressed) {
      const std::uint8_t address = link.state.sensorAddress;
      const WriteGuard& guard = link.settings.writeGuard;
      if (full) return addressedSequence(link, fullFromCurrent(address, guard), kFullCurrentRead);
      return addressedSequence(link, emptyFromCurrent(address, guard), kEmptyCurrentRead);
    }
    return pagedSequence(link, {point, std::nullopt, full && family == SensorFamily::Analog});
  });
}

WriteOutcome calibrateToValue(Link& link, CalibrationPoint point, const CalibrationInput& input) {
  const bool full = point == Point::Full;
  return runGuarded(link, full ? "Fullforced" : "Emptyforced", [&link, &input, full, point] {
    const SensorFamily family = link.state.family;
    if (family == SensorFamily::None) return WriteOutcome::NoSensor;
    const std::uint32_t value = typedValue(input);
    if (family == SensorFamily::Addressed) {
      const std::uint8_t address = link.state.sensorAddress;
      const WriteGuard& guard = link.settings.writeGuard;
      if (full) return addressedSequence(link, fullToValue(address, guard, value), kFullValueRead);
      return addressedSequence(link, emptyToValue(address, guard, value), kEmptyValueRead);
    }
    return pagedSequence(link, {point, value});
  });
}

void fullFromCounter(Link& link) { calibrateFromCounter(link, Point::Full); }
void emptyFromCounter(Link& link) { calibrateFromCounter(link, Point::Empty); }

void fullFromEntry(Link& link) {
  calibrateToValue(link, Point::Full, readCalibrationInput(link.ui, Point::Full));
}

void emptyFromEntry(Link& link) {
  calibrateToValue(link, Point::Empty, readCalibrationInput(link.ui, Point::Empty));
}

}  // namespace orv
