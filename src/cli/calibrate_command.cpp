// calibrate full|empty [VALUE], calibrate length CM: the calibration tab's tasks and checks.

#include <algorithm>
#include <variant>

#include "calibration/calibration_form.h"
#include "calibration/calibration_tasks.h"
#include "calibration/form_numbers.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "cli/setting_keys.h"
#include "link/poll.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// Points are accepted from 0 up to one less than this: a typed 15999999 passes parseRequest and
// 16000000 is refused. entriesProblem likewise reports a full entry at or above it.
constexpr std::int64_t kCalibrationLimit = 16'000'000;  // the tab's limit for both points
// Both probe bounds are inclusive: 15 and 100 cm are taken, while 14 and 101 are refused.
constexpr std::int64_t kShortestProbe = 15;
constexpr std::int64_t kLongestProbe = 100;

enum class Point { Full, Empty };

// At most one of typed and length is set. With length, point keeps its default and is never read.
struct Request {
  Point point = Point::Full;
  std::optional<std::int64_t> typed;   // full/empty VALUE
  std::optional<std::int64_t> length;  // length CM
};

// Relies on checkArguments having left the word as full, empty or length, with exactly one value
// after length. So args[1] exists on that path, and any word other than full means empty here.
std::variant<Request, Failure> parseRequest(const QStringList& args) {
  Request r;
  const QString& what = args.front();
  if (what == "length") {
    const auto cm = wholeValue(args[1]);
    if (!cm || *cm < kShortestProbe || *cm > kLongestProbe)
      return fail(ExitCode::BadInput, tx("Cli", "длина щупа %1: нужно целое от 15 до 100 см").text().arg(args[1]));
    r.length = cm;
    return r;
  }
  r.point = what == "full" ? Point::Full : Point::Empty;
  if (args.size() == 2) {
    const auto v = wholeValue(args[1]);
    if (!v || *v < 0 || *v >= kCalibrationLimit)
      return fail(ExitCode::BadInput,
                  tx("Cli", "%1 %2: нужно целое от 0 до %3").text().arg(what, args[1], QString::number(kCalibrationLimit - 1)));
    r.typed = v;
  }
  return r;
}

// Why the tab's "Установить" would queue nothing with the entries as they are.
QString entriesProblem(Display& form) {
  // Checks run in order, and the first hit wins: entries that are not whole numbers, then empty
  // not below full (empty 500 with full 300 gives the second message), then full over the limit.
  // When none of these applies, the negative-value message is returned.
  const auto empty = wholeValue(form.text(Field::emptyValue));
  const auto full = wholeValue(form.text(Field::fullValue));
  if (!empty || !full) return tx("Cli", "значения «Пустой» и «Полный» должны быть целыми числами").text();
  if (*empty >= *full)
    return tx("Cli", "«Пустой» (%1) должен быть меньше «Полного» (%2)").text().arg(*empty).arg(*full);
  if (*full >= kCalibrationLimit) return tx("Cli", "превышение допустимого значения").text();
  return tx("Cli", "отрицательное значение недопустимо").text();
}

}  // namespace

// Arguments are parsed before the session opens, so bad input never touches the port. Then connect
// and a poll pass load the stored points, and one of three paths queues tasks through the tab's
// button logic. The queue is run, and a second poll pass reads back what the sensor kept.
Outcome runCalibrate(const Invocation& in, Printer& out) {
  auto parsed = parseRequest(in.arguments);
  if (auto* f = std::get_if<Failure>(&parsed)) return *f;
  const Request request = std::get<Request>(parsed);

  auto opened = Session::open(in);
  if (auto* f = std::get_if<Failure>(&opened)) return *f;
  Session& s = *std::get<std::unique_ptr<Session>>(opened);
  if (auto f = s.connect()) return f;
  if (auto f = s.pollPass()) return f;  // the entries hold the sensor's points now
  Display& form = s.form();

  // Set only for the points written by value. On the current-reading path both stay empty, and the
  // read-back comparison is skipped.
  std::optional<std::int64_t> expectFull, expectEmpty;
  if (request.length) {
    // "Рассчитать", then "Установить" in edit mode: both points written.
    form.setText(Field::probeLength, QString::number(*request.length));
    calculateFullEmpty(form);
    // calculateFullEmpty derives both entries from the probe length, so reading them back gives
    // the values the sensor must report afterwards.
    expectFull = wholeValue(form.text(Field::fullValue));
    expectEmpty = wholeValue(form.text(Field::emptyValue));
    form.setNumber(Field::editMode, 1);
    pressCalibrationButton(form, s.state(), CalibrationButton::Full);
  } else if (request.typed) {
    // Only the named point is written; the pair is still checked as the tab checks it.
    const Field entry = request.point == Point::Full ? Field::fullValue : Field::emptyValue;
    form.setText(entry, QString::number(*request.typed));
    (request.point == Point::Full ? expectFull : expectEmpty) = request.typed;
    form.setNumber(Field::editMode, 1);
    pressCalibrationButton(form, s.state(), CalibrationButton::Full);
    // A non-empty queue means the pair passed the tab's checks, and its tasks are swapped for one
    // that writes only the named entry. An empty queue is left for the check below.
    if (!s.state().queue.empty()) {
      s.state().queue.clear();
      if (request.point == Point::Full) addFullFromEntryTask(s.state());
      else addEmptyFromEntryTask(s.state());
    }
  } else {
    // Edit mode 0 makes the button take the current reading instead of the entry.
    form.setNumber(Field::editMode, 0);
    pressCalibrationButton(form, s.state(),
                request.point == Point::Full ? CalibrationButton::Full : CalibrationButton::Empty);
  }
  // Nothing queued means the tab refused the entries; nothing has been sent to the sensor yet.
  if (s.state().queue.empty()) return fail(ExitCode::BadInput, entriesProblem(form));

  // A point from the current reading that would cross the other one: refused before anything is
  // sent, judged on this pass's reading; the task judges it again on a fresh one.
  const bool fromCounter = !request.length && !request.typed;
  if (fromCounter) {
    const auto counter = wholeValue(s.form().label(Label::counter).value_or(QString()));
    const auto storedEmpty = wholeValue(form.text(Field::emptyValue));
    const auto storedFull = wholeValue(form.text(Field::fullValue));
    // Skipped when any value fails to parse or the reading is negative, so the uint32 casts of the
    // counter only see non-negative readings.
    if (counter && storedEmpty && storedFull && *counter >= 0)
      if (auto why = invertedCalibration(
              request.point == Point::Full ? CalibrationPoint::Full : CalibrationPoint::Empty,
              static_cast<std::uint32_t>(*counter), static_cast<std::uint32_t>(*storedEmpty),
              static_cast<std::uint32_t>(*storedFull))) {
        // The queued task is dropped so that it never runs.
        s.state().queue.clear();
        return fail(ExitCode::BadInput, *why);
      }
  }
  // Only banners raised by this run of the tasks count. Those from connect and the poll pass come
  // before this index and are passed over.
  const std::size_t bannersBefore = s.form().banners().size();
  if (auto f = s.runQueuedTasks()) return f;
  const auto& banners = s.form().banners();
  if (fromCounter && std::find(banners.begin() + static_cast<std::ptrdiff_t>(bannersBefore), banners.end(),
                               Banner::WrongParameter) != banners.end())
    return fail(ExitCode::BadInput, tx("Cli", "показание сместилось за другую точку, калибровка не записана").text());
  if (auto f = s.pollPass()) return f;  // the fill shows what the sensor took
  const auto full = wholeValue(form.text(Field::fullValue));
  const auto empty = wholeValue(form.text(Field::emptyValue));
  Record r;
  r.add("family", familyName(s.state().family));
  r.add("full", full ? Value(static_cast<long long>(*full)) : Value(Null{}));
  r.add("empty", empty ? Value(static_cast<long long>(*empty)) : Value(Null{}));
  out.record(r);
  // Only the expected points are compared, and an unreadable value compares unequal to its
  // expected one. The record is printed first, so the values are shown even on failure: an
  // expected full of 4000 read back as 3990 gives SensorFault.
  if ((expectFull && full != expectFull) || (expectEmpty && empty != expectEmpty))
    return fail(ExitCode::SensorFault, tx("Cli", "датчик не принял калибровку").text());
  return std::nullopt;
}

}  // namespace orv::cli
