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

constexpr int kBannerInstalled = 3;
constexpr int kBannerStable = 6;
constexpr int kBannerWait = 8;

enum class Point { Full, Empty };

// Where the new value of the point comes from.
struct Source {
  Point point;
  std::optional<std::uint32_t> typed;  // empty: the measuring counter of page 2
  bool extraPassword = false;          // ANALOG FullCurrent asks once more before the save
};

std::uint32_t typedValue(Link& link, Point point) {
  const QString text = link.ui.text(point == Point::Full ? Field::valueF : Field::valueE);
  const auto value = wholeValue(text);
  if (!value || *value < 0 || *value > std::numeric_limits<std::uint32_t>::max())
    throw TaskFailure("calibration entry \"" + text.toStdString() + "\" is no value to write");
  return static_cast<std::uint32_t>(*value);
}

void addressedSequence(Link& link, const Bytes& frame, std::size_t answerLength) {
  send(link, frame);
  link.ui.infwin(kBannerInstalled);
  link.pause(kAddressedStoreWait);
  link.ui.infwin(kBannerStable);
  receive(link, answerLength);  // not evaluated: the next fill shows what the sensor took
}

void pagedSequence(Link& link, const Source& source) {
  if (!accessGranted(link)) return;
  link.pause(kBeforePageRead);
  const auto page2 = exchange(link, kReadPage2, kPageRead);
  if (page2.size() != kPageRead) return;  // nothing safe to copy from: end quietly

  // A complete page 2 holds every field below, so the reads cannot come back empty.
  const bool digital = link.state.family == SensorFamily::DIGITAL;
  const std::uint32_t value =
      source.typed ? *source.typed : *(digital ? digitalCounter(page2) : analogCounter(page2));
  const auto setPoint = [&](auto& config) {
    (source.point == Point::Full ? config.full : config.empty) = value;
  };

  if (digital) {
    DigitalConfig config = *readDigitalConfig(page2);
    setPoint(config);
    exchange(link, digitalPage3Write(config), kPageWriteLongRead);  // answer discarded
    return;
  }

  const auto page1 = exchange(link, kReadPage1, kPageRead);
  if (source.extraPassword) sendAccessPassword(link);
  AnalogConfig config = *readAnalogConfig(page2);
  setPoint(config);
  AnalogSave(link, analogBody(config, *readAnalogReserved(page2)), page1);
}

}  // namespace

void FullCurrent(Link& link) {
  runTaskGuarded(link, "FullCurrent", [&link] {
    link.ui.infwin(kBannerWait);  // stays for the paged families until the counter settles
    const SensorFamily family = link.state.family;
    if (family == SensorFamily::ADDRESSED)
      addressedSequence(link, fullFromCurrent(link.state.message_Adr, link.settings.writeGuard),
                        kFullCurrentRead);
    else if (family != SensorFamily::NONE)
      pagedSequence(link, {Point::Full, std::nullopt, family == SensorFamily::ANALOG});
  });
}

void EmptyCurrent(Link& link) {
  runTaskGuarded(link, "EmptyCurrent", [&link] {
    const SensorFamily family = link.state.family;
    if (family == SensorFamily::ADDRESSED)
      addressedSequence(link, emptyFromCurrent(link.state.message_Adr, link.settings.writeGuard),
                        kEmptyCurrentRead);
    else if (family != SensorFamily::NONE)
      pagedSequence(link, {Point::Empty, std::nullopt});
  });
}

void Fullforced(Link& link) {
  runTaskGuarded(link, "Fullforced", [&link] {
    const SensorFamily family = link.state.family;
    if (family == SensorFamily::NONE) return;
    const std::uint32_t value = typedValue(link, Point::Full);
    if (family == SensorFamily::ADDRESSED)
      addressedSequence(link, fullToValue(link.state.message_Adr, link.settings.writeGuard, value),
                        kFullValueRead);
    else
      pagedSequence(link, {Point::Full, value});
  });
}

void Emptyforced(Link& link) {
  runTaskGuarded(link, "Emptyforced", [&link] {
    const SensorFamily family = link.state.family;
    if (family == SensorFamily::NONE) return;
    const std::uint32_t value = typedValue(link, Point::Empty);
    if (family == SensorFamily::ADDRESSED)
      addressedSequence(link, emptyToValue(link.state.message_Adr, link.settings.writeGuard, value),
                        kEmptyValueRead);
    else
      pagedSequence(link, {Point::Empty, value});
  });
}

}  // namespace orv
