#include "calibration/calibration_tasks.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "calibration/form_numbers.h"
#include "calibration/task_guard.h"
#include "calibration/waits.h"
#include "link/diagnostics.h"
#include "link/page_sequences.h"
#include "protocol/bytes.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "protocol/status_record.h"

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

// A point that would leave "Пустой" at or above "Полный", kept as values so that it can be said
// in the interface's language and, untranslated, in the diagnostics.
struct Inversion {
  Point point;
  std::uint32_t counter, empty, full;

  WordedText reason() const {
    if (point == Point::Full)
      return {tx("Calibration", "Текущее показание %1 не больше значения «Пустой» (%2): «Полный» стал бы "
                                "не выше «Пустого», калибровка не записана"),
              {QString::number(counter), QString::number(empty)}};
    return {tx("Calibration", "Текущее показание %1 не меньше значения «Полный» (%2): «Пустой» стал бы "
                              "не ниже «Полного», калибровка не записана"),
            {QString::number(counter), QString::number(full)}};
  }
  QString text(Wording wording) const { return reason().say(wording); }
};

std::optional<Inversion> inversion(Point point, std::uint32_t counter, std::uint32_t empty, std::uint32_t full) {
  if ((point == Point::Full && counter <= empty) || (point == Point::Empty && counter >= full))
    return Inversion{point, counter, empty, full};
  return std::nullopt;
}

// Nothing written: the banner says so as for a refused address entry, and its tooltip says why.
WriteOutcome refuseInverted(Link& link, const Inversion& refused) {
  diag(refused.text(Wording::Source).toStdString());
  link.ui.explainBanner(refused.reason());
  link.ui.showBanner(Banner::WrongParameter);
  link.pause(kBannerHold);
  link.ui.showBanner(Banner::Stable);
  return WriteOutcome::Inverted;
}

// The ADDRESSED sensor takes its own counter, so the check reads the counter and both stored
// points first; a record too short to judge by ends the task as a failed status read would.
std::optional<Inversion> addressedInversion(Link& link, Point point) {
  const auto record = exchange(link, statusRequest(link.state.sensorAddress), kStatusRead);
  const auto fields = readStatusFields(record);
  if (!fields || !statusHeaderMatches(record, link.state.sensorAddress))
    throw TaskFailure("status record unreadable before a calibration from the counter");
  return inversion(point, fields->counter, fields->empty, fields->full);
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
  // Typed points are checked as a pair by the calibration tab; one from the counter only here.
  const auto setPoint = [&](auto& config) -> std::optional<Inversion> {
    if (!source.typed)
      if (auto reason = inversion(source.point, value, config.empty, config.full)) return reason;
    (source.point == Point::Full ? config.full : config.empty) = value;
    return std::nullopt;
  };

  if (digital) {
    DigitalConfig config = *readDigitalConfig(page2);
    if (auto reason = setPoint(config)) return refuseInverted(link, *reason);
    exchange(link, digitalPage3Write(config), kPageWriteLongRead);  // answer discarded
    // The next calibration copies the other point from page 2: without the copy it would write
    // this one's old value back.
    copyPage3ToPage2(link);
    return WriteOutcome::Written;
  }

  AnalogConfig config = *readAnalogConfig(page2);
  if (auto reason = setPoint(config)) return refuseInverted(link, *reason);
  const auto page1 = exchange(link, kReadPage1, kPageRead);
  if (source.extraPassword) sendAccessPassword(link);
  saveAnalogPages(link, analogBody(config, *readAnalogReserved(page2)), page1);
  return WriteOutcome::Written;
}

}  // namespace

std::optional<QString> invertedCalibration(CalibrationPoint point, std::uint32_t counter, std::uint32_t empty,
                                           std::uint32_t full, Wording wording) {
  if (const auto refused = inversion(point, counter, empty, full)) return refused->text(wording);
  return std::nullopt;
}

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
      if (auto reason = addressedInversion(link, point)) return refuseInverted(link, *reason);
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
