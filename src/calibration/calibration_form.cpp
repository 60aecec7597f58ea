#include "calibration/calibration_form.h"

#include "calibration/form_numbers.h"
#include "link/diagnostics.h"
#include "protocol/rounding.h"

namespace orv {
namespace {

constexpr std::int64_t kCalibrationLimit = 16'000'000;
constexpr std::int64_t kShortestProbe = 15;
constexpr std::int64_t kLongestProbe = 100;

}  // namespace

void pressCalibrationButton(Display& ui, AppState& state, CalibrationButton button) {
  const auto empty = wholeValue(ui.text(Field::emptyValue));
  const auto full = wholeValue(ui.text(Field::fullValue));
  if (!empty || !full) return;
  if (*empty >= *full) {
    diag("Пустой больше Полного!");
    return;
  }
  if (*empty >= kCalibrationLimit || *full >= kCalibrationLimit) {
    diag("превышение допустимого значения!");
    return;
  }
  // A negative entry would reach the forced task and end the connection there; a typing slip
  // should cost nothing but the press.
  if (*empty < 0) {
    diag("Отрицательное значение не допустимо!");
    return;
  }
  if (!state.connected) return;
  if (ui.number(Field::editMode) == 1) {
    // One step, so that no status read can refill the entries between the two writes.
    state.queue.append({Task::FullFromEntry, Task::EmptyFromEntry});
  } else {
    state.queue.append({button == CalibrationButton::Full ? Task::FullFromCounter : Task::EmptyFromCounter});
  }
}

void calculateFullEmpty(Display& ui) {
  std::int64_t length = 0;
  if (auto v = wholeValue(ui.text(Field::probeLength))) {
    length = *v;
  } else {
    ui.setText(Field::probeLength, QStringLiteral("0"));
  }
  if (length < kShortestProbe) {
    diag("Длина меньше 15см не допустима");
    ui.setText(Field::probeLength, QStringLiteral("0"));
    return;
  }
  if (length > kLongestProbe) {
    diag("Длина больше 100см не рассчитывается");
    ui.setText(Field::probeLength, QString::number(kLongestProbe));
    return;
  }
  // Both quotients are multiples of 1/160, so the halves that occur are exact in double.
  const double l = static_cast<double>(length);
  const long long emptyValue = roundHalfEven((42355.0 * l + 1041155.0) / 80.0);
  const long long fullValue = roundHalfEven((87817.5 * l + 1186017.5) / 80.0);
  ui.setText(Field::emptyValue, QString::number(emptyValue));
  ui.setText(Field::fullValue, QString::number(fullValue));
}

}  // namespace orv
