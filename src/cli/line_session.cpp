// The session's way to a sensor of a line by its address: what the line window's "Подключить"
// does, without the broadcast probe that several sensors would answer at once.

#include "cli/session.h"
#include "link/line_work.h"
#include "texts/ui_text.h"

namespace orv::cli {

Outcome Session::connectAt(std::uint8_t address) {
  std::vector<std::string> candidates;
  if (port_) {
    if (auto f = checkPort()) return f;
    candidates = {port_->toStdString()};
  } else {
    candidates = ports();
  }
  if (candidates.empty()) return fail(ExitCode::NoSensor, tx("Cli", "нет доступных COM портов").text());
  for (const std::string& port : candidates) {
    connectLineSensor(link_, port, address);
    if (state_.connected) return std::nullopt;
  }
  return fail(ExitCode::NoSensor, tx("Cli", "датчик с адресом %1 не найден").text().arg(static_cast<int>(address)));
}

}  // namespace orv::cli
