#pragma once
// The poll loop of a connected sensor: the task queue, the status read of each family, the live
// readouts, the stabilisation indicator, the level bar and the disconnect routine.
//
// Thread rule: everything taking a Link runs on the link thread. The add operations run on the
// UI thread and touch only AppState (atomics and the queue's own lock).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "protocol/mode_filter.h"

#include "link/link.h"

namespace orv {

inline constexpr std::chrono::milliseconds kPollPause{1000};          // after every status read
inline constexpr std::chrono::milliseconds kShortAnswerPause{1000};   // ADDRESSED answer below 25 bytes
inline constexpr std::chrono::milliseconds kAnalogReopenPause{1000};  // after reopening the port

inline constexpr int kDigitalStatusAttempts = 3;
inline constexpr int kAnalogStatusAttempts = 3;
inline constexpr int kAddressedHeaderRetries = 2;

// A counter change smaller than this (either way) keeps the stability run going.
inline constexpr int kStableCounterStep = 100;
// Added to the ADDRESSED level in frequency-output mode.
inline constexpr int kFrequencyLevelOffset = 300;
inline constexpr std::uint32_t kNoCounter = 0xFFFFFF;

// The loop of the connected sensor; returns once connected is 0 at the start of a pass.
// `betweenPasses` runs at the start of every pass while connected (the link thread serves queued
// requests such as the port-list refresh there, between two exchanges).
void pollLoop(Link& link, const std::function<void()>& betweenPasses = {});

// Runs one queued task. Any task but "status" first clears formFilled so that the status read after
// it refills the settings form with what the sensor now holds.
void processTask(Link& link, Task task);

// Reads and shows the status of the connected sensor according to its family.
void readStatus(Link& link);

// What a status evaluation takes from the form, read in one go: after the fill when the pass
// fills, so that the choices the fill sets already apply.
struct PollOptions {
  bool frequencyOutput = false;       // frequencyOutput: ADDRESSED levels carry an offset
  std::optional<FilterLevel> filter;  // filterLevel: how many steady readings make the sensor stable
};

PollOptions readPollOptions(Display& ui);

// Fills the settings form when formFilled is 0, then shows the ADDRESSED and DIGITAL readings
// (reading the poll options once, after the fill).
void showStatus(Link& link, std::span<const std::uint8_t> answer);

// A new connection weighs its first reading against 0, as after start: its steady run, and with it
// "Стабилизирован", comes again even when the counter stands where the last connection left it.
void restartStabilisation(AppState& state);

// Updates the stability run with a new counter value and sets the banner.
void updateStabilisation(Link& link, std::uint32_t counter, const PollOptions& options);
// The same, reading the options first.
void updateStabilisation(Link& link, std::uint32_t counter);

// Sets the level bar from a reading (ADDRESSED readings are scaled; no limit is applied).
void showLevelBar(Link& link, double value, const PollOptions& options);
// The same, reading the options first when they count (ADDRESSED).
void showLevelBar(Link& link, double value);

// The disconnect routine: Banner::NotConnected, port closed, `connected` false, queued tasks other
// than "status" dropped, idle look, empty bar, readouts "0".
void onSensorLost(Link& link);

// UI thread: append the task only while a sensor is connected.
void addWriteSettingsTask(AppState& state);
void addFullFromEntryTask(AppState& state);
void addEmptyFromEntryTask(AppState& state);

}  // namespace orv
