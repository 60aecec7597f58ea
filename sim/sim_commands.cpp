/*
 * Parses one text line into words and dispatches on the first word to change a SensorSimulator's
 * reading, returning either a one-line report or an error kind. Every numeric word goes through
 * numberIn, which rejects partial parses and out-of-range values, so a malformed word gives
 * BadValue rather than a clamped value. The pour command starts a timed pour and reports its
 * counter span, while set, level and hold act on the simulator at once. A blank line gives an
 * empty string, not an error.
 */
#include "sim/sim_commands.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

namespace orv {

namespace {

// Used when the seconds word is left out; kLongestPourSeconds caps an explicit duration at one
// hour.
constexpr double kDefaultPourSeconds = 5.0;
constexpr double kLongestPourSeconds = 3600.0;
constexpr long long kHighestSlosh = 100000;
// The highest level the level command accepts, the same 0..4095 the help text states.
constexpr long long kTopLevel = 4095;

// Splits on spaces, tabs and carriage returns, so a trailing "\r" never becomes part of a word and
// runs of separators give no empty words: " set\t42\r" gives {"set", "42"}.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    const std::size_t begin = line.find_first_not_of(" \t\r", at);
    if (begin == std::string_view::npos) break;
    // For the last word find_first_of returns npos, and min clamps it to the size so substr takes
    // the rest of the line.
    const std::size_t end = std::min(line.find_first_of(" \t\r", begin), line.size());
    words.push_back(line.substr(begin, end - begin));
    at = end;
  }
  return words;
}

// Accepts the text only if from_chars consumes all of it and the value lies in [low, high], so
// "12x", " 12" or an empty word give nullopt; the negated range test also rejects a NaN parsed as
// a double.
template <typename T>
std::optional<T> numberIn(std::string_view text, T low, T high) {
  T v{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size() || !(v >= low && v <= high)) return std::nullopt;
  return v;
}

std::string counterAndLevel(std::uint32_t counter, std::uint16_t level) {
  return "counter " + std::to_string(counter) + ", level " + std::to_string(level);
}

// std::to_string prints six decimals, which are then trimmed: 2.5 gives "2.500000", then "2.5";
// 5.0 gives "5.000000", then "5.", then "5".
std::string secondsText(double seconds) {
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Takes two to four words: a signed portion within plus or minus CounterMotion::kMax, then
// optional seconds (0..3600) and slosh (0..100000), with defaults filling only trailing words left
// out. All three are checked before the simulator is touched, so one bad value starts nothing.
SimCommandResult pourCommand(SensorSimulator& sim, const std::vector<std::string_view>& words) {
  if (words.size() < 2 || words.size() > 4) return SimCommandError::BadValue;
  const auto portion = numberIn<long long>(words[1], -static_cast<long long>(CounterMotion::kMax), CounterMotion::kMax);
  const auto seconds = words.size() > 2 ? numberIn<double>(words[2], 0.0, kLongestPourSeconds) : kDefaultPourSeconds;
  const auto slosh = words.size() > 3 ? numberIn<long long>(words[3], 0, kHighestSlosh)
                                      : static_cast<long long>(PourShape::kDefaultSlosh);
  if (!portion || !seconds || !slosh) return SimCommandError::BadValue;
  PourShape shape;
  shape.portion = *portion;
  // Seconds become whole milliseconds, rounded: 2.5 gives 2500 ms and 0.0004 gives 0 ms.
  shape.duration = std::chrono::milliseconds(std::llround(*seconds * 1000.0));
  shape.slosh = static_cast<std::uint32_t>(*slosh);
  // The report uses the returned Pour's from() and to(), so a pour begun while another runs shows
  // the counter it really starts from.
  const Pour begun = sim.pour(shape);
  return "pouring " + std::to_string(*portion) + " over " + secondsText(*seconds) + " s: counter " +
         std::to_string(begun.from()) + " -> " + std::to_string(begun.to());
}

}  // namespace

// Word counts are exact: hold and help take none, set and level take one each, and any other count
// gives BadValue; an unrecognised first word gives Unknown.
SimCommandResult runSimCommand(SensorSimulator& sim, std::string_view line) {
  const std::vector<std::string_view> words = wordsOf(line);
  if (words.empty()) return std::string();
  const std::string_view command = words.front();
  if (command == "pour") return pourCommand(sim, words);
  if (command == "hold" || command == "help") {
    if (words.size() != 1) return SimCommandError::BadValue;
    if (command == "help") return std::string(simCommandHelp());
    sim.hold();
    return heldText(sim);
  }
  if (command == "set" || command == "level") {
    if (words.size() != 2) return SimCommandError::BadValue;
    if (command == "set") {
      const auto counter = numberIn<long long>(words[1], 0, CounterMotion::kMax);
      if (!counter) return SimCommandError::BadValue;
      // Places the counter at once with the level derived from it; the reply reads both back from
      // the simulator rather than echoing the input.
      sim.setCounterAndLevel(static_cast<std::uint32_t>(*counter));
      return counterAndLevel(sim.counter(), sim.level());
    }
    const auto level = numberIn<long long>(words[1], 0, kTopLevel);
    if (!level) return SimCommandError::BadValue;
    // The level changes at once while the counter only starts moving, so the reply names
    // counterForLevel as the counter's target, not its present value.
    sim.setLevel(static_cast<std::uint16_t>(*level));
    return "level " + std::to_string(*level) + ", counter settling to " +
           std::to_string(CounterMotion::counterForLevel(static_cast<std::uint16_t>(*level)));
  }
  return SimCommandError::Unknown;
}

std::string heldText(const SensorSimulator& sim) { return "held at " + counterAndLevel(sim.counter(), sim.level()); }

// The ranges and defaults in this text are written out by hand, so changing kTopLevel,
// kDefaultPourSeconds, the slosh default or the counter limit means editing the text too.
std::string_view simCommandHelp() {
  return "Команды на стандартном входе, по одной в строке:\n"
         "  set N           счётчик N (0..16777214) сразу, уровень следует за ним\n"
         "  level N         уровень N (0..4095); счётчик подходит к нему за несколько опросов\n"
         "  pour N [С [В]]  налить порцию: счётчик растёт на N (меньше нуля - слив) за С секунд\n"
         "                  (5 по умолчанию), поверхность колышется волнами высотой В (60)\n"
         "                  и успокаивается за 3 с после налива; уровень следует за счётчиком\n"
         "  hold            остановить налив: счётчик и уровень остаются, где есть\n"
         "  help            этот список\n";
}

}  // namespace orv
