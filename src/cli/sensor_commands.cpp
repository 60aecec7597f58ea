// ports, find, status, settings and set: the search, the poll pass and the settings write of the
// window, run on the command's thread.

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <variant>

#include "cli/commands.h"
#include "cli/session.h"
#include "calibration/settings_write.h"
#include "cli/setting_keys.h"
#include "link/poll.h"
#include "link/port_details.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// A session connected to its sensor, or why there is none.
std::variant<std::unique_ptr<Session>, Failure> connected(const Invocation& in) {
  auto opened = Session::open(in);
  if (auto* f = std::get_if<Failure>(&opened)) return *f;
  auto session = std::move(std::get<std::unique_ptr<Session>>(opened));
  if (auto f = session->connect()) return *f;
  return session;
}

// Connected, with the form filled from the sensor (the first pass of the poll loop).
std::variant<std::unique_ptr<Session>, Failure> filled(const Invocation& in) {
  auto result = connected(in);
  if (auto* session = std::get_if<std::unique_ptr<Session>>(&result))
    if (auto f = (*session)->pollPass()) return *f;
  return result;
}

}  // namespace

Outcome runPorts(const Invocation& in, Printer& out) {
  auto opened = Session::open(in);
  if (auto* f = std::get_if<Failure>(&opened)) return *f;
  std::vector<PortRefusal> refused;
  const std::vector<std::string> ports = std::get<std::unique_ptr<Session>>(opened)->ports(&refused);
  for (const std::string& port : ports) {
    const PortDetails d = portDetails(port);
    Record r;
    r.add("port", devicePathOf(port));
    // What is known of the adapter, only where the system knows it.
    if (!d.description.empty()) r.add("description", QString::fromStdString(d.description));
    if (!d.manufacturer.empty()) r.add("manufacturer", QString::fromStdString(d.manufacturer));
    if (!d.serialNumber.empty()) r.add("serial", QString::fromStdString(d.serialNumber));
    if (!d.stableName.empty()) r.add("by_id", QString::fromStdString(d.stableName));
    out.record(r);
  }
  // A port that is there but cannot be opened is listed with why: a user outside the port's
  // group would otherwise see nothing at all.
  const Wording wording = out.json() ? Wording::Source : Wording::Shown;
  for (const PortRefusal& refusal : refused) {
    Record r;
    r.add("port", devicePathOf(refusal.port));
    r.add("refused", QString::fromLatin1(refusalWord(refusal.error)));
    r.add("reason", refusalText(refusal, wording));
    out.record(r);
  }
  if (!ports.empty()) return std::nullopt;
  if (std::any_of(refused.begin(), refused.end(), [](const PortRefusal& r) { return r.error == PortError::Denied; }))
    return fail(ErrorKind::PortDenied, tx("Cli", "нет прав на COM порты").text());
  return fail(ErrorKind::NoPorts, tx("Cli", "нет доступных COM портов").text());
}

Outcome runFind(const Invocation& in, Printer& out) {
  auto result = connected(in);
  if (auto* f = std::get_if<Failure>(&result)) return *f;
  out.record(std::get<std::unique_ptr<Session>>(result)->found());
  return std::nullopt;
}

Outcome runStatus(const Invocation& in, Printer& out) {
  auto result = connected(in);
  if (auto* f = std::get_if<Failure>(&result)) return *f;
  Session& s = *std::get<std::unique_ptr<Session>>(result);
  for (int pass = 1; pass <= in.count; ++pass) {
    // The window's rhythm: one status read, then the poll pause.
    if (pass > 1) s.link().pause(kPollPause);
    if (auto f = s.pollPass()) return f;
    Record r;
    r.add("pass", static_cast<long long>(pass));
    r.add("counter", s.reading(Label::counter));
    r.add("level", s.reading(Label::level));
    if (s.state().family != SensorFamily::Analog) r.add("temperature", s.reading(Label::temperature));
    // Settled exactly when the window's banner says "Стабилизирован".
    r.add("stable", s.form().banner() == Banner::Stable);
    out.record(r);
    // Nobody reads the passes any more (`status --count 100 | head -1`): end in order.
    if (out.outputClosed()) return fail(ErrorKind::OutputClosed, tx("Cli", "стандартный вывод закрыт").text());
  }
  return std::nullopt;
}

Outcome runSettings(const Invocation& in, Printer& out) {
  auto result = filled(in);
  if (auto* f = std::get_if<Failure>(&result)) return *f;
  out.record(std::get<std::unique_ptr<Session>>(result)->settings());
  return std::nullopt;
}

namespace {

// The settings file of `set --from`, read whole before the port is opened.
std::variant<QByteArray, Failure> readSettingsFile(const QString& path) {
  constexpr qint64 kMostSettingsFileBytes = 64 * 1024;  // a settings file is a few hundred bytes
  // A FIFO without a writer blocks the open, and one whose writer is quiet the read: only a
  // regular file (or a link to one) is read.
  if (const QFileInfo info(path); info.exists() && !info.isFile())
    return fail(ExitCode::BadInput, tx("Cli", "--from %1: файл не открывается").text().arg(path));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return fail(ExitCode::BadInput, tx("Cli", "--from %1: файл не открывается").text().arg(path));
  // One byte past the limit tells a file too large without reading it all: a pipe or a device
  // (/dev/zero) has no size to ask and may never end.
  QByteArray bytes = file.read(kMostSettingsFileBytes + 1);
  if (bytes.size() > kMostSettingsFileBytes)
    return fail(ExitCode::BadInput, tx("Cli", "--from %1: это не файл настроек датчика (больше 64 КБ)").text().arg(path));
  if (file.error() != QFileDevice::NoError)
    return fail(ExitCode::BadInput, tx("Cli", "--from %1: файл не открывается").text().arg(path));
  return bytes;
}

}  // namespace

Outcome runSet(const Invocation& in, Printer& out) {
  // Unknown keys and malformed values are refused before the port is even opened.
  auto parsed = parseAssignments(in.arguments);
  if (auto* f = std::get_if<Failure>(&parsed)) return *f;
  std::optional<QByteArray> settingsFile;
  if (in.settingsFile) {
    auto read = readSettingsFile(*in.settingsFile);
    if (auto* f = std::get_if<Failure>(&read)) return *f;
    settingsFile = std::get<QByteArray>(read);
  }

  auto result = filled(in);
  if (auto* f = std::get_if<Failure>(&result)) return *f;
  Session& s = *std::get<std::unique_ptr<Session>>(result);
  const SensorFamily family = s.state().family;
  // The family is known only now; nothing has been written yet.
  std::vector<Assignment> assignments = std::get<std::vector<Assignment>>(parsed);
  if (settingsFile) {
    auto read = readSensorSettings(*settingsFile, family);
    if (const auto* why = std::get_if<QString>(&read)) return fail(ExitCode::BadInput, *why);
    auto fromFile = fileAssignments(std::get<std::vector<FileSetting>>(read), family, s.form());
    if (auto* f = std::get_if<Failure>(&fromFile)) return *f;
    assignments = mergeAssignments(std::get<std::vector<Assignment>>(fromFile), assignments);
  }
  if (auto f = checkForFamily(assignments, family, s.form())) return f;

  applyToForm(assignments, family, s.form());
  addWriteSettingsTask(s.state());
  if (auto f = s.runQueuedTasks()) return f;
  if (s.lastOutcome() == WriteOutcome::AddressTaken) {
    const auto moved = std::find_if(assignments.begin(), assignments.end(),
                                    [](const Assignment& a) { return a.key == Key::address; });
    return fail(ErrorKind::AddressTaken, kAddressTakenText.text().arg(moved != assignments.end() ? moved->value : QString()));
  }
  if (auto f = s.pollPass()) return f;  // the fill after the write: what the sensor now holds
  out.record(s.settings());

  for (const Assignment& a : assignments)
    if (!formHolds(a, s.form()))
      return fail(ExitCode::SensorFault,
                  tx("Cli", "датчик не принял %1=%2").text().arg(QString::fromLatin1(keyName(a.key)), a.value));
  return std::nullopt;
}

}  // namespace orv::cli
