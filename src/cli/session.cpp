#include "cli/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "calibration/operations.h"
#include "cli/setting_keys.h"
#include "cli/trace_file.h"
#include "cli/user_settings.h"
#include "link/exchange_tap.h"
#include "link/link_thread.h"
#include "link/poll.h"
#include "link/port_list.h"
#include "link/qt_serial_port.h"
#include "link/search.h"
#include "link/search_report.h"
#include "link/tap_port.h"
#include "texts/ui_text.h"

namespace orv::cli {
namespace {

// A readout or an entry as a number; "57%" (the analog level) reads as 57. Null when unset or
// not a number.
Value numberOf(const std::optional<QString>& text) {
  if (!text) return Null{};
  QString t = text->trimmed();
  if (t.endsWith(u'%')) t.chop(1);
  bool ok = false;
  const long long v = t.toLongLong(&ok);
  return ok ? Value(v) : Value(Null{});
}

bool pathExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

QString devicePathOf(const std::string& port) {
  const QString name = QString::fromLocal8Bit(port);
#ifdef _WIN32
  return name;
#else
  // System ports are listed by their bare names; a script gets the path it can pass back.
  if (name.startsWith(u'/') || name.startsWith(QLatin1String("./")) || name.startsWith(QLatin1String("../")))
    return name;
  return QStringLiteral("/dev/") + name;
#endif
}

const char* refusalWord(PortError error) {
  switch (error) {
    case PortError::Denied: return "denied";
    case PortError::InUse:
    case PortError::AlreadyOpen: return "in_use";
    default: return "absent";
  }
}

QString refusalText(const PortRefusal& refusal, Wording wording) {
  // The search report's line is "port: why".
  const QString line = trialText({refusal.port, outcomeOf(refusal.error)}, wording);
  return line.mid(QString::fromStdString(refusal.port).size() + 2);
}

std::variant<std::unique_ptr<Session>, Failure> Session::open(const Invocation& invocation) {
  Settings settings = loadCliSettings();
  if (invocation.port) {
    // Only this port: the search, and the one after a restore, look nowhere else.
    settings.extraPorts = {invocation.portDevice};
    settings.scanSystemPorts = false;
  }
  std::unique_ptr<SerialPort> port = qtPortFactory()();
  if (invocation.trace) {
    auto opened = openTraceFile(*invocation.trace);
    if (auto* f = std::get_if<Failure>(&opened)) return *f;
    const auto& trace = std::get<TraceFile>(opened);
    if (trace.appends)
      std::fprintf(stderr, "%s\n",
                   tx("Cli", "трассировка дописывается в конец файла %1").text().arg(*invocation.trace).toUtf8().constData());
    // The exchange log's own tap and words, written line by line so a killed run keeps its trace.
    auto tap = std::make_shared<ExchangeTap>();
    tap->attach([file = trace.file](const ExchangeLine& line) {
      file->write(exchangeLineText(line).toUtf8() + '\n');
      file->flush();
    });
    port = std::make_unique<TapPort>(std::move(port), std::move(tap));
  }
  return std::unique_ptr<Session>(new Session(std::move(settings), std::move(port), invocation));
}

Session::Session(Settings settings, std::unique_ptr<SerialPort> port, const Invocation& invocation)
    : settings_(std::move(settings)),
      port_(invocation.port),
      portDevice_(invocation.portDevice),
      address_(invocation.address),
      ops_{calibrationOperations().fillSettingsForm,
           [this](Link& link, Task task) { lastOutcome_ = runCalibrationTask(link, task); }},
      ser_(std::move(port)),
      link_{*ser_, state_, ui_, pause_, settings_, ops_} {
  // The speed box of the settings tab, which the search reads.
  if (invocation.speed) ui_.setNumber(Field::lineSpeed, *invocation.speed);
}

Session::~Session() { ser_->close(); }

std::vector<std::string> Session::ports(std::vector<PortRefusal>* refused) { return openablePorts(settings_, refused); }

Outcome Session::refusal(PortError error) const {
  switch (error) {
    case PortError::None:
      return std::nullopt;
    case PortError::InUse:
      return fail(ErrorKind::PortBusy, tx("Cli", "порт занят: %1").text().arg(*port_));
    case PortError::Denied:
      // The same words as the search's: the group to join where that is the remedy.
      return fail(ErrorKind::PortDenied, tx("Cli", "нет доступа к порту: %1").text().arg(*port_),
                  {trialText({portDevice_, PortOutcome::Denied})});
    default:
      // The open says only that it is no terminal; a file that is there is the wrong kind of file.
      if (pathExists(portDevice_)) return fail(ErrorKind::NotSerial, tx("Cli", "не последовательный порт: %1").text().arg(*port_));
      return fail(ErrorKind::PortMissing, tx("Cli", "порт не найден: %1").text().arg(*port_));
  }
}

Outcome Session::checkPort() {
  if (!port_) return std::nullopt;
  QtSerialPort probe;
  probe.setName(portDevice_);
  const PortError e = probe.open();
  probe.close();
  return refusal(e);
}

Outcome Session::connect() {
  if (address_) return connectAt(static_cast<std::uint8_t>(*address_));
  if (port_) {
    // findSensor with the port already chosen: the list of openable ports would only open and
    // close this one port once more before the search opens it.
    ui_.setFindLook(FindLook::Busy);
    state_.formFilled = false;
    ser_->close();
    // The search's own open tells why a named port is refused; no second open is needed.
    if (const PortError e = firstConnect(link_, {portDevice_}); e != PortError::None) return refusal(e);
  } else {
    findSensor(link_);
  }
  if (state_.connected) return std::nullopt;
  // The search may leave the port open (an ADDRESSED sensor whose firmware answer failed its
  // check); held by us, it would read as busy below.
  ser_->close();
  // Several sensors answered the probe: the line is there, so this comes before the port's check.
  const auto& met = ui_.searchTrials();
  if (std::any_of(met.begin(), met.end(), [](const PortTrial& t) { return t.outcome == PortOutcome::Garbled; }))
    return fail(ErrorKind::NotFound,
                tx("Cli", "датчик не найден: %1").text().arg(garbledAnswerText(Wording::Shown, LineListing::CommandLine)),
                trialLines(met, Wording::Shown, LineListing::CommandLine));
  // The port opened but no sensor was found: asked again only now, since the line may have gone
  // during the search (every open costs a lock file).
  if (auto f = checkPort()) return f;
  if (ui_.banner() == Banner::NoPortAccess)
    return fail(ErrorKind::PortDenied, tx("Cli", "нет прав на COM порты").text(), trialLines(ui_.searchTrials()));
  if (ui_.banner() == Banner::NoPorts) return fail(ErrorKind::NoPorts, tx("Cli", "нет доступных COM портов").text(), trialLines(ui_.searchTrials()));
  return fail(ErrorKind::NotFound, tx("Cli", "датчик не найден").text(), trialLines(ui_.searchTrials()));
}

Outcome Session::pollPass() {
  ui_.clearLabels();
  readStatus(link_);
  if (!state_.connected) return fail(ErrorKind::SensorLost, tx("Cli", "связь с датчиком потеряна").text());
  // A record with a wrong check byte keeps the connection but shows nothing.
  if (!ui_.label(Label::counter) && !ui_.label(Label::level) && !ui_.label(Label::temperature))
    return fail(ErrorKind::BadAnswer, tx("Cli", "датчик ответил неверно").text());
  return std::nullopt;
}

Outcome Session::runQueuedTasks(const std::function<void()>& afterEach) {
  while (const auto task = state_.queue.takeHead()) {
    lastOutcome_.reset();
    processTask(link_, *task);
    const bool lost = lastOutcome_ && endsConnection(*lastOutcome_);
    if (!lost && afterEach) afterEach();
    // afterEach may lose the sensor too, and tells only through the state.
    if (lost || !state_.connected)
      return fail(ErrorKind::SensorLost, tx("Cli", "связь с датчиком потеряна (%1)").text()
                                             .arg(QString::fromLatin1(taskName(*task))));
  }
  return std::nullopt;
}

Record Session::found() {
  const SensorFamily family = state_.family;
  Record r;
  r.add("port", port_ ? *port_ : devicePathOf(ser_->name()));
  r.add("family", familyName(family));
  if (family != SensorFamily::Analog) r.add("address", static_cast<long long>(state_.sensorAddress.load()));
  if (family == SensorFamily::Addressed) r.add("firmware", static_cast<long long>(state_.firmware.load()));
  return r;
}

Value Session::reading(Label label) { return numberOf(ui_.label(label)); }

Record Session::settings() {
  const SensorFamily family = state_.family;
  Record r;
  r.add("family", familyName(family));
  for (const Key key : keysOf(family)) {
    // The pull-up means something only with the frequency output.
    if (key == Key::pull_up && readKey(Key::output, ui_) != Value(QStringLiteral("frequency"))) continue;
    r.add(std::string(keyName(key)), readKey(key, ui_));
  }
  r.add("full", numberOf(ui_.text(Field::fullValue)));
  r.add("empty", numberOf(ui_.text(Field::emptyValue)));
  return r;
}

}  // namespace orv::cli
