/*
 * Runs the connected sensor's poll loop: each pass serves between-pass requests, runs the queue
 * head through processTask and, once no status read is queued, queues one and waits kPollPause.
 * Status reads split by family; ADDRESSED and DIGITAL answers feed showStatus, which refills the
 * settings form whenever formFilled was cleared and updates readouts, stability run and level bar,
 * while ANALOG computes its level itself. Every lost-sensor path ends in onSensorLost, whose
 * cleared connected flag stops the loop.
 */
#include "link/poll.h"

#include <algorithm>
#include <optional>
#include <string>

#include "link/diagnostics.h"
#include "link/form_texts.h"
#include "link/line_scan.h"
#include "link/line_work.h"
#include "protocol/frames.h"
#include "protocol/pages.h"
#include "protocol/rounding.h"
#include "protocol/status_record.h"

namespace orv {
namespace {

// showLevelBar divisors of the ADDRESSED ranges: 4095/100 and 1024/100 (not 1023/100).
constexpr double kWideRangeDivisor = 40.95;
constexpr double kNarrowRangeDivisor = 10.24;

// Formats bytes for the diagnostics as upper-case hex pairs with single spaces between: {0x0A,
// 0xFF} gives "0A FF", and an empty span gives an empty string.
std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

QString number(long long v) { return QString::number(v); }

// Steady readings in a row that make the sensor count as stable, by filter level.
std::optional<int> stableRunFor(const std::optional<FilterLevel>& level) {
  // Without a known filter level there is no target run, so updateStabilisation never raises the
  // Stable banner.
  if (!level) return std::nullopt;
  switch (*level) {
    case FilterLevel::Maximum: return 10;
    case FilterLevel::Medium: return 9;
    case FilterLevel::Minimum: return 8;
    case FilterLevel::Off: return 7;
  }
  return std::nullopt;
}

void statusAddressed(Link& link) {
  const std::uint8_t addr = link.state.sensorAddress;
  const Bytes request = statusRequest(addr);
  try {
    std::vector<std::uint8_t> answer = exchange(link, request, kStatusRead);
    if (answer.size() < kStatusRead) {
      // A sensor below version 195 always ends here: its record is one byte shorter.
      diag("status answer: " + std::to_string(answer.size()) + " bytes");
      link.pause(kShortAnswerPause);
    }
    // Only a wholly empty answer ends the connection here; a short one goes on to the header
    // retries and the record check, which judges its length.
    if (answer.empty()) {
      onSensorLost(link);
      return;
    }
    // The first status read of a search only proves the sensor answers.
    if (!link.state.connected) return;

    // Up to kAddressedHeaderRetries (2) further exchanges while the header does not match the
    // address; the last answer goes to the record check whether it matched or not.
    for (int i = 0; i < kAddressedHeaderRetries && !statusHeaderMatches(answer, addr); ++i)
      answer = exchange(link, request, kStatusRead);

    const int firmware = link.state.firmware;
    // Without a firmware version the record cannot be judged, so the sensor counts as lost.
    if (firmware == kNoFirmware) {
      diag("status: firmware version unknown");
      onSensorLost(link);
      return;
    }
    switch (checkStatusRecord(answer, firmware)) {
      case RecordCheck::TooShort:
        diag("status answer too short: " + hex(answer));
        onSensorLost(link);
        return;
      // A wrong check byte is only logged: the connection stays and the next pass reads again.
      case RecordCheck::WrongCheckByte:
        diag("status check byte mismatch");
        diag(hex(answer));
        return;
      case RecordCheck::Valid:
        showStatus(link, answer);
        return;
    }
  } catch (const PortFailure&) {
    onSensorLost(link);
  }
}

void statusDigital(Link& link) {
  try {
    // An attempt counts only when both the data answer and the page 2 answer are accepted; either
    // rejection moves to the next attempt, and kDigitalStatusAttempts (3) rejections in a row lose
    // the sensor.
    for (int attempt = 0; attempt < kDigitalStatusAttempts; ++attempt) {
      const auto data = exchange(link, kDataReadRequest, kDataRead);
      const auto fields = readDataAnswer(data);
      if (!fields) {
        diag("data answer rejected: " + hex(data));
        continue;
      }
      // Address and level come from the data answer and are stored before page 2 is read, so they
      // stay even when page 2 is then rejected.
      link.state.sensorAddress = fields->address;
      link.ui.setLabel(Label::temperature, number(fields->temperature));
      link.state.level = fields->level;
      link.ui.setLabel(Label::level, number(fields->level));

      const auto page = exchange(link, kReadPage2, kPageRead);
      if (!pageAnswerValid(page)) {
        diag("page 2 answer rejected: " + std::to_string(page.size()) + " bytes");
        continue;
      }
      showStatus(link, page);

      const auto config = readDigitalConfig(page);  // present: the page is 69 bytes
      const double minimum = config->minimum;
      const double maximum = config->maximum;
      const double level = link.state.level;
      // Percent of the configured span, rounded half to even and not clamped: minimum 100, maximum
      // 500, level 300 gives 200 / 4 = 50; equal bounds give 100 instead of a division by zero.
      const double percent =
          maximum == minimum
              ? 100.0
              : static_cast<double>(roundHalfEven((level - minimum) / ((maximum - minimum) / 100.0)));
      showLevelBar(link, percent);
      return;
    }
    onSensorLost(link);
  } catch (const PortFailure&) {
    onSensorLost(link);
  }
}

// Outcome of one ANALOG attempt. A fault (a port error, or calibration points that give no
// range) is followed by reopening the port; a plain failure is not.
enum class Attempt { Succeeded, Failed, Faulted };

Attempt analogAttempt(Link& link) {
  const auto page = exchange(link, kReadPage2, kPageRead);
  // A short page is a plain failure: the next attempt follows without reopening the port.
  if (page.size() < kPageFrameLength) {
    diag("page 2 answer: " + std::to_string(page.size()) + " bytes");
    return Attempt::Failed;
  }
  const std::uint32_t counter = *analogCounter(page);
  if (counter != kNoCounter) link.ui.setLabel(Label::counter, number(counter));
  updateStabilisation(link, counter);
  showStatus(link, page);

  const auto config = readAnalogConfig(page);
  const double empty = config->empty;
  const double full = config->full;
  // The level is computed only when both calibration points are positive; otherwise the attempt
  // succeeds with the counter alone.
  if (full > 0 && empty > 0) {
    if (full == empty) return Attempt::Faulted;
    // Empty 1000, full 3000, counter 2000 gives 1000 / 20 = 50%; a counter below empty or above
    // full is clamped to 0 or 100 before rounding.
    const double raw = (counter - empty) / ((full - empty) / 100.0);
    const auto percent = roundHalfEven(std::clamp(raw, 0.0, 100.0));
    showLevelBar(link, static_cast<double>(percent));
    // The level first: whoever watches the label reads the level it shows.
    link.state.level = static_cast<int>(percent);
    link.ui.setLabel(Label::level, number(percent) + "%");
  }
  return Attempt::Succeeded;
}

// Closes and reopens the port after an error; false when it would not open (onSensorLost has run).
bool reopenAnalogPort(Link& link) {
  link.ui.showBanner(Banner::SettingsWritten);
  link.port.close();
  if (const PortError e = link.port.open(); e != PortError::None) {
    diag("reopen failed");
    onSensorLost(link);
    return false;
  }
  link.pause(kAnalogReopenPause);
  return true;
}

void statusAnalog(Link& link) {
  for (int failed = 0;;) {
    Attempt outcome = Attempt::Faulted;
    try {
      outcome = analogAttempt(link);
    } catch (const PortFailure&) {
      // A port error thrown by the attempt is handled like a fault, so it too leads to reopening
      // the port.
      outcome = Attempt::Faulted;
    }
    // A fault whose reopen succeeds falls through and is counted as a failed attempt like any
    // other.
    if (outcome == Attempt::Faulted && !reopenAnalogPort(link)) return;
    if (outcome == Attempt::Succeeded) {
      if (failed > 0) link.ui.showBanner(Banner::Stable);
      return;
    }
    // Faults and plain failures share one count: the third in a row (kAnalogStatusAttempts) loses
    // the sensor.
    if (++failed == kAnalogStatusAttempts) {
      onSensorLost(link);
      return;
    }
  }
}

}  // namespace

void pollLoop(Link& link, const std::function<void()>& betweenPasses) {
  while (link.state.connected) {
    if (betweenPasses) betweenPasses();
    if (const auto head = link.state.queue.takeHead()) {
      // Only the ADDRESSED path of showStatus raises levelReadings, so comparing it before and
      // after tells pollLineOthers whether this status read produced a new reading.
      const std::uint64_t readingsBefore = link.state.levelReadings;
      processTask(link, *head);
      if (*head == Task::Status) pollLineOthers(link, link.state.levelReadings != readingsBefore);
    }
    // Only this thread appends "status", so the test and the append need no common lock.
    if (!link.state.queue.contains(Task::Status)) {
      link.state.queue.append({Task::Status});
      // The pause comes only after a status read was taken; while one is still queued behind other
      // tasks, passes follow one another without waiting.
      link.pause(kPollPause);
    }
  }
}

void processTask(Link& link, Task task) {
  if (task == Task::Status) {
    readStatus(link);
    return;
  }
  link.state.formFilled = false;
  if (link.ops.runTask) link.ops.runTask(link, task);
}

void readStatus(Link& link) {
  switch (link.state.family.load()) {
    case SensorFamily::Addressed: statusAddressed(link); return;
    case SensorFamily::Digital: statusDigital(link); return;
    case SensorFamily::Analog: statusAnalog(link); return;
    case SensorFamily::None: diag("status: no sensor family"); return;
  }
}

void showStatus(Link& link, std::span<const std::uint8_t> answer) {
  // The fill comes first so that the caption, range and frequency choice it sets already apply
  // to the readings of this same answer.
  if (!link.state.formFilled) {
    if (link.ops.fillSettingsForm) link.ops.fillSettingsForm(link, answer);
    link.state.formFilled = true;
  }
  switch (link.state.family.load()) {
    case SensorFamily::Addressed: {
      const auto fields = readStatusFields(answer);
      if (!fields) return;
      const PollOptions options = readPollOptions(link.ui);
      link.ui.setLabel(Label::temperature, number(fields->temperature));
      int level = fields->level;
      // In frequency-output mode a raw level of 50 is stored and shown as 350; showLevelBar takes
      // the offset off again.
      if (options.frequencyOutput) level += kFrequencyLevelOffset;
      link.state.level = level;
      ++link.state.levelReadings;
      link.ui.setLabel(Label::level, number(level));
      showLevelBar(link, level, options);
      link.ui.setLabel(Label::counter, number(fields->counter));
      updateStabilisation(link, fields->counter, options);
      // The roster keeps the connected sensor's last reading too, calibration values included.
      link.state.line.setReading(link.state.sensorAddress, LineReading{fields->level, fields->counter,
                                                                       fields->temperature, fields->full, fields->empty});
      link.state.readPoints.set({fields->full, fields->empty});
      diag("counter " + std::to_string(fields->counter) + ", level " + std::to_string(level) +
           ", temperature " + std::to_string(fields->temperature));
      return;
    }
    case SensorFamily::Digital: {
      const auto counter = digitalCounter(answer);
      if (!counter) return;
      const PollOptions options = readPollOptions(link.ui);
      // The counter label keeps its last value when the answer carries kNoCounter, but the
      // stability run still takes that value.
      if (*counter != kNoCounter) link.ui.setLabel(Label::counter, number(*counter));
      updateStabilisation(link, *counter, options);
      return;
    }
    // ANALOG readings are shown by the status attempt itself; it comes here only for the form fill
    // above.
    case SensorFamily::Analog:
    case SensorFamily::None:
      return;
  }
}

PollOptions readPollOptions(Display& ui) {
  const FormValues form = ui.readForm({Field::frequencyOutput, Field::filterLevel});
  return {form.number(Field::frequencyOutput) == 1, filterLevelFromText(form.text(Field::filterLevel))};
}

void restartStabilisation(AppState& state) {
  state.lastCounter = 0;
  state.stabilisationRun = 0;
}

void updateStabilisation(Link& link, std::uint32_t counter) {
  updateStabilisation(link, counter, readPollOptions(link.ui));
}

void updateStabilisation(Link& link, std::uint32_t counter, const PollOptions& options) {
  const int value = static_cast<int>(counter);
  // exchange stores the new value and returns the old one, so difference is old minus new: last
  // 1000 then 1050 gives -50 and extends the run; 1100 gives -100, which resets it and shows
  // Stabilising.
  const int difference = link.state.lastCounter.exchange(value) - value;
  if (difference > -kStableCounterStep && difference < kStableCounterStep) {
    ++link.state.stabilisationRun;
  } else {
    link.state.stabilisationRun = 0;
    link.ui.showBanner(Banner::Stabilising);
  }
  const auto run = stableRunFor(options.filter);
  // The test is for equality, so Stable appears once, when the run reaches its length (7 steady
  // readings with the filter off); longer runs do not repeat it.
  if (run && link.state.stabilisationRun == *run) link.ui.showBanner(Banner::Stable);
}

void showLevelBar(Link& link, double value) {
  const bool scaled = link.state.family == SensorFamily::Addressed;
  showLevelBar(link, value, scaled ? readPollOptions(link.ui) : PollOptions{});
}

void showLevelBar(Link& link, double value, const PollOptions& options) {
  double bar = value;
  if (link.state.family == SensorFamily::Addressed) {
    // In frequency mode the offset shown on the level label is taken off again.
    if (options.frequencyOutput) bar -= kFrequencyLevelOffset;
    // With wideRange 1 a level of 4095 gives a bar of 100, otherwise 1024 does; in frequency mode
    // 4395 first drops to 4095. Nothing clamps the result.
    bar /= link.state.wideRange == 1 ? kWideRangeDivisor : kNarrowRangeDivisor;
  }
  link.ui.setLevelBar(bar);
}

void onSensorLost(Link& link) {
  link.ui.showBanner(Banner::NotConnected);
  link.port.close();
  link.state.connected = false;
  link.state.linePass.forget();
  link.state.readPoints.clear();
  // Writes queued for this sensor must not run against the next one found (a leftover settings
  // write would re-address it). Cleared after connected: see TaskQueue::appendWhile.
  if (const auto dropped = link.state.queue.dropAllBut(Task::Status))
    diag("dropped " + std::to_string(dropped) + " queued tasks");
  link.ui.setFindLook(FindLook::Idle);
  showLevelBar(link, 0);
  link.ui.setLabel(Label::counter, "0");
  link.ui.setLabel(Label::level, "0");
  link.ui.setLabel(Label::temperature, "0");
}

namespace {
void addWhileConnected(AppState& state, Task task) { state.queue.appendWhile(state.connected, {task}); }
}  // namespace

void addWriteSettingsTask(AppState& state) { addWhileConnected(state, Task::WriteSettings); }
void addFullFromEntryTask(AppState& state) { addWhileConnected(state, Task::FullFromEntry); }
void addEmptyFromEntryTask(AppState& state) { addWhileConnected(state, Task::EmptyFromEntry); }

}  // namespace orv
