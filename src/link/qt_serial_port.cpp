#include "link/qt_serial_port.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <mutex>
#include <set>

#ifdef _WIN32
#include <QSerialPort>

#include <algorithm>
#endif

namespace orv {
namespace {

// Devices held open by a QtSerialPort of this process, keyed by portKey.
// Thread rule: any thread, only under heldMutex.
std::mutex heldMutex;
std::set<std::string> heldKeys;

}  // namespace

bool QtSerialPort::hold(const std::string& key) {
  std::lock_guard lock(heldMutex);
  return heldKeys.insert(key).second;
}

void QtSerialPort::unhold(const std::string& key) {
  std::lock_guard lock(heldMutex);
  heldKeys.erase(key);
}

bool QtSerialPort::isHeld(const std::string& key) {
  std::lock_guard lock(heldMutex);
  return heldKeys.count(key) != 0;
}

std::string portKey(const std::string& name) {
#ifdef _WIN32
  return QString::fromStdString(name).toUpper().toStdString();
#else
  // The same rule QSerialPort uses to turn a name into a device path.
  QString path = QString::fromStdString(name);
  if (!path.startsWith('/') && !path.startsWith("./") && !path.startsWith("../")) path.prepend("/dev/");
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return (canonical.isEmpty() ? path : canonical).toStdString();
#endif
}

QtSerialPort::~QtSerialPort() { close(); }

PortError QtSerialPort::setName(const std::string& name) {
  const bool wasOpen = isOpen();
  close();
  name_ = name;
  return wasOpen ? open() : PortError::None;
}

std::string QtSerialPort::name() const { return name_; }

PortError QtSerialPort::open() {
  if (name_.empty()) return PortError::NoName;
  if (isOpen()) return PortError::AlreadyOpen;
  const std::string key = portKey(name_);
  if (!hold(key)) return PortError::InUse;
  heldKey_ = key;
  // Whatever a former line was expected to echo, or had answered past a read, is gone with it.
  echo_.clear();
  ahead_.clear();
  const PortError e = openDevice();
  if (e != PortError::None) {
    unhold(heldKey_);
    heldKey_.clear();
  }
  return e;
}

void QtSerialPort::close() {
  if (isOpen()) release();
}

int QtSerialPort::speed() const { return baud_; }

void QtSerialPort::setReadTimeout(std::chrono::milliseconds timeout) { readTimeout_ = timeout; }

std::chrono::milliseconds QtSerialPort::readTimeout() const { return readTimeout_; }

PortError QtSerialPort::write(std::span<const std::uint8_t> bytes) {
  const PortError e = writeRaw(bytes);
  if (e == PortError::None) echo_.expect(bytes);
  return e;
}

PortError QtSerialPort::read(std::size_t n, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!isOpen()) return PortError::NotOpen;
  const auto deadline = std::chrono::steady_clock::now() + readTimeout_;
  const std::size_t early = std::min(n, ahead_.size());
  out.assign(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(early));
  ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(early));
  // While an echo may still come, read no further than its end or the answer's, whichever is
  // nearer, so that a line without echo is never asked for more than n bytes.
  while (echo_.echoLeft() > 0 && out.size() < n) {
    std::vector<std::uint8_t> raw;
    if (const PortError e = readRaw(std::min(echo_.echoLeft(), n - out.size()), raw, deadline); e != PortError::None)
      return e;
    if (raw.empty()) {
      echo_.lineSilent(out);
      break;
    }
    echo_.feed(raw, out);
  }
  if (out.size() < n) {
    if (const PortError e = readRaw(n - out.size(), out, deadline); e != PortError::None) return e;
  }
  if (out.size() > n) {
    // Bytes held as a possible echo that turned out to be the answer can overshoot n.
    ahead_.insert(ahead_.begin(), out.begin() + static_cast<std::ptrdiff_t>(n), out.end());
    out.resize(n);
  }
  return PortError::None;
}

PortError QtSerialPort::readBuffered(std::vector<std::uint8_t>& out) {
  out.clear();
  if (!isOpen()) return PortError::NotOpen;
  out.swap(ahead_);
  std::vector<std::uint8_t> raw;
  const PortError e = readBufferedRaw(raw);
  echo_.feed(raw, out);
  return e;
}

#ifdef _WIN32

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// How long one wait for the driver to take written bytes may last before the error is checked
// again; writes as a whole have no timeout.
constexpr milliseconds kWriteStep{100};
// Rounds of "take what the driver holds" per readBuffered; one round normally takes it all.
constexpr int kBufferedRounds = 8;

PortError openError(QSerialPort::SerialPortError e) {
  switch (e) {
    case QSerialPort::PermissionError: return PortError::InUse;
    case QSerialPort::OpenError: return PortError::AlreadyOpen;
    default: return PortError::Absent;  // no such device, or one that is no serial port
  }
}

// The wait failed for a reason other than running out of time.
bool lineFailed(QSerialPort::SerialPortError e) {
  return e != QSerialPort::NoError && e != QSerialPort::TimeoutError;
}

int waitMs(steady_clock::duration left) {
  // Rounded up so that a wait of less than a millisecond does not turn into a busy loop.
  const auto ms = std::chrono::ceil<milliseconds>(left).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, INT32_MAX));
}

}  // namespace

bool canOpenPort(const std::string& name) { return portOpenProblem(name) == PortError::None; }

PortError portOpenProblem(const std::string& name) {
  if (QtSerialPort::isHeld(portKey(name))) return PortError::InUse;
  QSerialPort probe;
  probe.setPortName(QString::fromStdString(name));
  if (!probe.open(QIODevice::ReadWrite)) return openError(probe.error());
  probe.close();
  return PortError::None;
}

QtSerialPort::QtSerialPort() : port_(std::make_unique<QSerialPort>()) {}

PortError QtSerialPort::openDevice() {
  port_->setPortName(QString::fromStdString(name_));
  port_->setBaudRate(baud_);
  port_->setDataBits(QSerialPort::Data8);
  port_->setParity(QSerialPort::NoParity);
  port_->setStopBits(QSerialPort::OneStop);
  port_->setFlowControl(QSerialPort::NoFlowControl);
  port_->clearError();
  if (!port_->open(QIODevice::ReadWrite)) return openError(port_->error());
  // A device without modem lines refuses them; that is no fault of the port.
  port_->setDataTerminalReady(true);
  port_->setRequestToSend(true);
  // Whatever waited on the line before the open belongs to nobody.
  port_->clear(QSerialPort::AllDirections);
  port_->clearError();
  return PortError::None;
}

void QtSerialPort::release() {
  port_->close();
  unhold(heldKey_);
  heldKey_.clear();
}

bool QtSerialPort::isOpen() const { return port_->isOpen(); }

PortError QtSerialPort::setSpeed(int baud) {
  baud_ = baud;
  if (!isOpen()) return PortError::None;
  port_->clearError();
  return port_->setBaudRate(baud_) ? PortError::None : PortError::Io;
}

PortError QtSerialPort::writeRaw(std::span<const std::uint8_t> bytes) {
  if (!isOpen()) return PortError::NotOpen;
  if (bytes.empty()) return PortError::None;
  port_->clearError();
  const auto size = static_cast<qint64>(bytes.size());
  if (port_->write(reinterpret_cast<const char*>(bytes.data()), size) != size) return PortError::Io;
  return handOver();
}

PortError QtSerialPort::handOver() {
  while (port_->bytesToWrite() > 0) {
    port_->clearError();
    if (!port_->waitForBytesWritten(static_cast<int>(kWriteStep.count())) && lineFailed(port_->error()))
      return PortError::Io;
  }
  return PortError::None;
}

PortError QtSerialPort::readRaw(std::size_t n, std::vector<std::uint8_t>& out, steady_clock::time_point deadline) {
  const std::size_t goal = out.size() + n;
  for (;;) {
    const auto take = std::min<qint64>(port_->bytesAvailable(), static_cast<qint64>(goal - out.size()));
    if (take > 0) {
      const std::size_t had = out.size();
      out.resize(had + static_cast<std::size_t>(take));
      const qint64 got = port_->read(reinterpret_cast<char*>(out.data() + had), take);
      out.resize(had + static_cast<std::size_t>(std::max<qint64>(got, 0)));
    }
    if (out.size() >= goal) return PortError::None;
    const auto left = deadline - steady_clock::now();
    if (left <= steady_clock::duration::zero()) return PortError::None;
    port_->clearError();
    // Neither data nor the timeout: the device went away.
    if (!port_->waitForReadyRead(waitMs(left)) && port_->error() != QSerialPort::TimeoutError) return PortError::Io;
  }
}

PortError QtSerialPort::takeArrived() {
  for (int round = 0; round < kBufferedRounds; ++round) {
    port_->clearError();
    if (port_->waitForReadyRead(0)) continue;
    return port_->error() == QSerialPort::TimeoutError ? PortError::None : PortError::Io;
  }
  return PortError::None;
}

PortError QtSerialPort::readBufferedRaw(std::vector<std::uint8_t>& out) {
  const PortError e = takeArrived();
  const QByteArray all = port_->readAll();
  out.insert(out.end(), all.begin(), all.end());
  return e;
}

PortError QtSerialPort::drain() {
  if (!isOpen()) return PortError::NotOpen;
  return handOver();
}

#endif  // _WIN32

}  // namespace orv
