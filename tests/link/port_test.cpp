// The serial port and the port list over real pseudo-terminals: the test holds the master side
// and plays the sensor with raw reads and writes.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "link/port_list.h"
#include "link/qt_serial_port.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A read timeout no test outlives: a read that returns under it returned because its bytes came.
constexpr std::chrono::milliseconds kLongerThanAnyTest = 1h;
// A short read timeout for tests where running out of time is not the point.
constexpr std::chrono::milliseconds kShortTimeout = 200ms;
// How long the peer waits for bytes the port should have sent; a bound, not a measurement.
constexpr int kPeerWaitMs = 5000;
// The gap between bytes the peer trickles, and between looks when a test collects bytes that may
// still be in transit.
constexpr auto kTrickleStep = 10ms;

// The far end of the line: the master side of a pseudo-terminal whose slave the port opens.
class PtyPeer {
 public:
  // Opens the master side, unlocks the slave and stores the slave's path for the port. A failing
  // step records a test failure, but the object is still built with an empty path.
  PtyPeer() {
    fd_ = ::posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (fd_ < 0 || ::grantpt(fd_) != 0 || ::unlockpt(fd_) != 0 || ::ptsname_r(fd_, name, sizeof name) != 0)
      ADD_FAILURE() << "no pseudo-terminal";
    path_ = name;
  }
  // Closing the master hangs up the line for whatever has the slave open.
  ~PtyPeer() { hangUp(); }
  PtyPeer(const PtyPeer&) = delete;
  PtyPeer& operator=(const PtyPeer&) = delete;

  const std::string& path() const { return path_; }

  void send(const Bytes& bytes) {
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Polls up to kPeerWaitMs for each chunk and never reads past n, so bytes beyond the count stay
  // queued. It returns fewer than n bytes if the line stays quiet that long or a read fails.
  Bytes receive(std::size_t n) {
    Bytes got;
    pollfd p{fd_, POLLIN, 0};
    while (got.size() < n && ::poll(&p, 1, kPeerWaitMs) == 1) {
      std::uint8_t buf[512];
      const ssize_t r = ::read(fd_, buf, std::min(sizeof buf, n - got.size()));
      if (r <= 0) break;
      got.insert(got.end(), buf, buf + r);
    }
    return got;
  }

  // On a pseudo-terminal the master reports the line settings the port put on the slave, and the
  // line tests check those.
  termios line() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(fd_, &t), 0);
    return t;
  }

  // A second call finds fd_ at -1 and does nothing, so the destructor can run after an explicit
  // hang-up.
  void hangUp() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

// Holds the bytes first, first+1 and so on. Being 8-bit they wrap after 255, so counting(256)
// holds every byte value once.
Bytes counting(std::size_t n, std::uint8_t first = 0) {
  Bytes b(n);
  std::iota(b.begin(), b.end(), first);
  return b;
}

class QtSerialPortTest : public ::testing::Test {
 protected:
  // Points the port at the peer's slave, sets the read timeout and opens it. A failed ASSERT here
  // returns only from this helper, and the calling test goes on.
  void openOn(PtyPeer& p, std::chrono::milliseconds timeout = kShortTimeout) {
    ASSERT_EQ(port.setName(p.path()), PortError::None);
    port.setReadTimeout(timeout);
    ASSERT_EQ(port.open(), PortError::None);
  }

  PtyPeer peer;
  QtSerialPort port;
};

TEST_F(QtSerialPortTest, ShortAnswerEndsAtTheTimeoutWithWhatArrived) {
  // One byte more is asked for than is sent, so the read can only end at the timeout. That still
  // counts as success and gives the 24 bytes that came.
  openOn(peer, kReadTimeout);
  const Bytes record = counting(24, 0x3E);
  peer.send(record);
  Bytes got;
  EXPECT_EQ(port.read(25, got), PortError::None);
  EXPECT_EQ(got, record);
}

TEST_F(QtSerialPortTest, ReadReturnsOnceAllAskedBytesArrived) {
  // With an hour-long timeout the read can only return because all 69 bytes arrived.
  openOn(peer, kLongerThanAnyTest);
  const Bytes page = counting(69);
  peer.send(page);
  Bytes got;
  EXPECT_EQ(port.read(69, got), PortError::None);
  EXPECT_EQ(got, page);
}

TEST_F(QtSerialPortTest, SteadyTrickleDoesNotExtendTheDeadline) {
  // One deadline per call: a read that waited for the line to go quiet would collect all it asked.
  constexpr std::size_t kAsked = 1000;
  openOn(peer, kShortTimeout);
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (std::size_t i = 0; i < kAsked && !stop; ++i) {
      peer.send({static_cast<std::uint8_t>(i)});
      std::this_thread::sleep_for(kTrickleStep);
    }
  });
  Bytes got;
  const PortError e = port.read(kAsked, got);
  // Stops the trickle before joining, so the thread does not go on sending for all 1000 steps
  // after the read has returned.
  stop = true;
  trickle.join();
  EXPECT_EQ(e, PortError::None);
  EXPECT_FALSE(got.empty());
  EXPECT_LT(got.size(), kAsked);
}

TEST_F(QtSerialPortTest, BytesNotReadStayForTheNextRead) {
  openOn(peer, kLongerThanAnyTest);
  peer.send(counting(10));
  Bytes first, second;
  // Ten bytes wait on the line. The first read takes 4, and bytes 4 to 9 stay there for the
  // second.
  ASSERT_EQ(port.read(4, first), PortError::None);
  ASSERT_EQ(port.read(6, second), PortError::None);
  EXPECT_EQ(first, counting(4));
  EXPECT_EQ(second, counting(6, 4));
}

// A two-wire adapter returns the request before the answer; the port takes it off. Each case
// writes `requests`, the line then carries `line`, and one read asks for `asked` bytes.
struct EchoCase {
  // The frames the port writes, one write each, in this order.
  const char* name;
  std::vector<Bytes> requests;
  Bytes line;
  // What the single read asks for. answer is what the read must return once the echo is taken off.
  std::size_t asked;
  Bytes answer;
};

void PrintTo(const EchoCase& c, std::ostream* os) { *os << c.name; }

const Bytes kStatusAsk{0x31, 0x01, 0xF0, 0x5B};
const Bytes kProbeAsk{0x31, 0xFF, 0xDC};
const Bytes kAnswer{0x3E, 0x01, 0xF0, 0x10, 0x20, 0x30};

Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class PortEcho : public QtSerialPortTest, public ::testing::WithParamInterface<EchoCase> {};

TEST_P(PortEcho, ReadGivesTheAnswerWithoutTheEcho) {
  const EchoCase& c = GetParam();
  openOn(peer, kShortTimeout);
  std::size_t written = 0;
  for (const Bytes& r : c.requests) {
    ASSERT_EQ(port.write(r), PortError::None);
    written += r.size();
  }
  // The peer takes everything the port wrote off the line before it sends, so the port's writes
  // are not left in the master's queue.
  EXPECT_EQ(peer.receive(written).size(), written);
  peer.send(c.line);
  Bytes got;
  ASSERT_EQ(port.read(c.asked, got), PortError::None);
  EXPECT_EQ(got, c.answer);
}

// The echo is dropped only where the line starts with the written bytes. A lone echo gives an
// empty answer, an answer cut short comes back as far as it got, and bytes that match only the
// start of a request are kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, PortEcho,
    ::testing::Values(
        EchoCase{"EchoThenAnswer", {kStatusAsk}, cat({kStatusAsk, kAnswer}), kAnswer.size(), kAnswer},
        EchoCase{"NoEcho", {kStatusAsk}, kAnswer, kAnswer.size(), kAnswer},
        EchoCase{"EchoOfASilentSensor", {kStatusAsk}, kStatusAsk, kAnswer.size(), {}},
        EchoCase{"ShortAnswerAfterTheEcho", {kStatusAsk}, cat({kStatusAsk, {0x3E, 0x01}}), kAnswer.size(),
                 {0x3E, 0x01}},
        // A frame written without reading its answer echoes too, ahead of the next one.
        EchoCase{"TwoWritesEchoInOrder", {kProbeAsk, kStatusAsk}, cat({kProbeAsk, kStatusAsk, kAnswer}),
                 kAnswer.size(), kAnswer},
        // A sensor at address 0x31 answers the probe with the probe's first byte: without the rest
        // of the request behind it, it is the answer.
        EchoCase{"ProbeAnswerLikeTheRequestsFirstByte", {kProbeAsk}, {0x31}, 1, {0x31}},
        EchoCase{"ProbeAnswerAfterTheEcho", {kProbeAsk}, cat({kProbeAsk, {0x31}}), 1, {0x31}},
        EchoCase{"AnswerBeginningLikeTheRequestIsKeptWhole", {kStatusAsk}, {0x31, 0x01, 0x3E}, 3,
                 {0x31, 0x01, 0x3E}}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

// The written request has four bytes and the line brings five. The first three match the request
// and the fourth does not, so none of them is an echo. The port holds the matching bytes while it
// cannot yet tell, and those past the two asked for are left for the next read.
TEST_F(QtSerialPortTest, BytesHeldAsAPossibleEchoBeyondTheAskedCountStayForTheNextRead) {
  openOn(peer, kShortTimeout);
  ASSERT_EQ(port.write(kStatusAsk), PortError::None);
  peer.send({0x31, 0x01, 0xF0, 0x3E, 0x3F});
  Bytes first, second;
  ASSERT_EQ(port.read(2, first), PortError::None);
  ASSERT_EQ(port.read(3, second), PortError::None);
  EXPECT_EQ(first, (Bytes{0x31, 0x01}));
  EXPECT_EQ(second, (Bytes{0xF0, 0x3E, 0x3F}));
}

TEST_F(QtSerialPortTest, ReadBufferedTakesTheEchoOffToo) {
  openOn(peer, kShortTimeout);
  ASSERT_EQ(port.write(kStatusAsk), PortError::None);
  peer.send(cat({kStatusAsk, kAnswer}));
  Bytes all;
  // Up to 500 looks 10 ms apart, stopping once the answer's length is reached, since readBuffered
  // returns only what has arrived by then.
  for (int look = 0; look < 500 && all.size() < kAnswer.size(); ++look) {
    Bytes now;
    ASSERT_EQ(port.readBuffered(now), PortError::None);
    all.insert(all.end(), now.begin(), now.end());
    if (all.size() < kAnswer.size()) std::this_thread::sleep_for(kTrickleStep);
  }
  EXPECT_EQ(all, kAnswer);
}

TEST_F(QtSerialPortTest, ReopeningForgetsTheEchoStillExpected) {
  openOn(peer, kShortTimeout);
  ASSERT_EQ(port.write(kStatusAsk), PortError::None);
  // Closing forgets the echo the write left expected, so after reopening, the same bytes coming
  // back are data and are read whole.
  port.close();
  ASSERT_EQ(port.open(), PortError::None);
  peer.send(kStatusAsk);
  Bytes got;
  ASSERT_EQ(port.read(kStatusAsk.size(), got), PortError::None);
  EXPECT_EQ(got, kStatusAsk);
}

TEST_F(QtSerialPortTest, EveryByteValuePassesUnchangedBothWays) {
  // Line editing, echo, CR/LF translation or XON/XOFF on the line would alter some of these.
  openOn(peer, kLongerThanAnyTest);
  const Bytes all = counting(256);
  peer.send(all);
  Bytes got;
  ASSERT_EQ(port.read(all.size(), got), PortError::None);
  EXPECT_EQ(got, all);

  ASSERT_EQ(port.write(all), PortError::None);
  // drain waits until the written bytes have left, so the peer's receive is not waiting on output
  // still inside the port.
  ASSERT_EQ(port.drain(), PortError::None);
  EXPECT_EQ(peer.receive(all.size()), all);
}

TEST_F(QtSerialPortTest, LineIs8N1WithoutFlowControlAtTheDefaultSpeed) {
  openOn(peer);
  const termios t = peer.line();
  // Checks eight data bits, no parity, one stop bit and no hardware or software flow control, at
  // 19200 when no speed was set.
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF), 0u);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
}

TEST_F(QtSerialPortTest, SpeedAppliesAtNextOpenOrAtOnceWhenOpen) {
  // A speed set while the port is closed is stored and applied at open. A speed set while it is
  // open reaches the line at once, and speed() reports it.
  ASSERT_EQ(port.setSpeed(9600), PortError::None);
  openOn(peer);
  termios t = peer.line();
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B9600));

  ASSERT_EQ(port.setSpeed(115200), PortError::None);
  t = peer.line();
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B115200));
  EXPECT_EQ(port.speed(), 115200);
}

TEST_F(QtSerialPortTest, OpenDiscardsInputThatWaitedBeforeIt) {
  {
    // Make sure the stale bytes sit in the line's input queue before the port opens.
    const int slave = ::open(peer.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    // Raw mode makes the terminal layer queue the bytes as they are, with no line editing holding
    // them back.
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    peer.send({0xAA, 0xBB, 0xCC});
    pollfd p{slave, POLLIN, 0};
    // Waits until the bytes are readable on the slave, which shows they sit in its input queue
    // before the slave closes and the port opens.
    EXPECT_EQ(::poll(&p, 1, kPeerWaitMs), 1);
    ::close(slave);
  }
  openOn(peer, kShortTimeout);
  peer.send({0x01, 0x02});
  Bytes got;
  // Five bytes are asked for and two are sent, so the read ends at the short timeout. Only the two
  // new bytes come back, because the three stale ones were dropped at open.
  ASSERT_EQ(port.read(5, got), PortError::None);
  EXPECT_EQ(got, (Bytes{0x01, 0x02}));
}

TEST_F(QtSerialPortTest, ReadBufferedTakesWhatArrivedWithoutWaiting) {
  openOn(peer, kLongerThanAnyTest);
  Bytes got;
  // Even with an hour-long timeout, readBuffered returns at once with nothing when no byte waits.
  ASSERT_EQ(port.readBuffered(got), PortError::None);
  EXPECT_TRUE(got.empty());

  peer.send(counting(5));
  ASSERT_EQ(port.read(1, got), PortError::None);
  Bytes rest;
  // The rest may still be on its way through the terminal layer; a few looks collect it.
  for (int look = 0; look < 500 && rest.size() < 4; ++look) {
    Bytes now;
    ASSERT_EQ(port.readBuffered(now), PortError::None);
    rest.insert(rest.end(), now.begin(), now.end());
    if (rest.size() < 4) std::this_thread::sleep_for(kTrickleStep);
  }
  EXPECT_EQ(rest, counting(4, 1));
}

TEST_F(QtSerialPortTest, SecondOpenOfTheSamePortIsInUse) {
  // A symlink gives the same device a second name. The claim must follow the device, not the name,
  // so both names are refused below.
  const std::filesystem::path link =
      std::filesystem::temp_directory_path() / ("orvanta-port-link-" + std::to_string(::getpid()));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(peer.path(), link);
  openOn(peer);

  for (const std::string& name : {peer.path(), link.string()}) {
    SCOPED_TRACE(name);
    QtSerialPort second;
    second.setName(name);
    EXPECT_EQ(second.open(), PortError::InUse);
    EXPECT_EQ(second.open(), PortError::InUse);  // a failed open must not free the holder's claim
    EXPECT_FALSE(second.isOpen());
  }
  // After the holder closes, the device opens through the other name.
  port.close();
  QtSerialPort after;
  after.setName(link.string());
  EXPECT_EQ(after.open(), PortError::None);
  std::filesystem::remove(link);
}

// Another program's hold on a port: a lock file naming a process (QSerialPort and uucp-style
// tools write one under /var/lock or the temporary folder), or a flock on the device.
class ForeignHoldTest : public ::testing::Test {
 protected:
  void TearDown() override {
    if (!lockFile_.empty()) std::filesystem::remove(lockFile_);
  }

  // The name other programs give the lock file of a /dev/pts/N device: LCK..pts_N.
  void writeLockFile(const std::string& text) {
    // Drops the /dev/ prefix and turns slashes into underscores. The path is stored so TearDown
    // removes the file even when the test fails.
    std::string device = peer.path().substr(std::string("/dev/").size());
    std::replace(device.begin(), device.end(), '/', '_');
    lockFile_ = std::filesystem::temp_directory_path() / ("LCK.." + device);
    // Mode "w" truncates, so each case in a loop replaces the previous case's text in the same
    // file.
    std::FILE* f = std::fopen(lockFile_.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }

  // Forks a child that exits at once and reaps it, so the returned PID belongs to a process that
  // has ended.
  static pid_t deadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }

  PtyPeer peer;
  std::filesystem::path lockFile_;
};

TEST_F(ForeignHoldTest, LockFileOfALiveProcessHoldsThePortAndAStaleOneDoesNot) {
  struct Case {
    const char* what;
    std::string text;
    bool held;
  };
  // The test process's parent is alive while the test runs, so its PID stands for a live holder.
  // Text that is not a PID counts as held, and the PID of an ended process counts as stale.
  const Case cases[] = {
      {"QSerialPort's lines of a live process", std::to_string(::getppid()) + "\nsome-tool\nhost\n", true},
      {"uucp's padded PID of a live process", "      " + std::to_string(::getppid()) + "\n", true},
      {"a PID nobody can read", "not a pid\n", true},
      {"the PID of a process that has ended", std::to_string(deadPid()) + "\nsome-tool\nhost\n", false},
  };
  Settings settings;
  settings.scanSystemPorts = false;
  settings.extraPorts = {peer.path()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeLockFile(c.text);
    QtSerialPort port;
    port.setName(peer.path());
    EXPECT_EQ(port.open(), c.held ? PortError::InUse : PortError::None);
    EXPECT_EQ(port.isOpen(), !c.held);
    // Closing matters for the unheld cases: otherwise this port would still hold the device when
    // openablePorts checks it, and the list would come back empty.
    port.close();
    EXPECT_EQ(openablePorts(settings).empty(), c.held);
    EXPECT_TRUE(std::filesystem::exists(lockFile_)) << "another program's lock file is never removed";
  }
}

TEST_F(ForeignHoldTest, FlockOnTheDeviceHoldsThePortUntilReleased) {
  // A second descriptor on the slave plays another program holding the device.
  const int other = ::open(peer.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  // LOCK_NB makes the flock fail at once instead of waiting if the lock were already taken.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  Settings settings;
  settings.scanSystemPorts = false;
  settings.extraPorts = {peer.path()};

  QtSerialPort port;
  port.setName(peer.path());
  EXPECT_EQ(port.open(), PortError::InUse);
  EXPECT_TRUE(openablePorts(settings).empty());

  ::close(other);
  // Closing that descriptor releases its flock, so the port is listed again and opens.
  EXPECT_EQ(openablePorts(settings), settings.extraPorts);
  EXPECT_EQ(port.open(), PortError::None);

  // And the other way round: while the port is open, another program cannot take the flock.
  const int late = ::open(peer.path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(late, 0);
  // The open port holds the device's exclusive flock itself, so a non-blocking flock from another
  // descriptor fails.
  EXPECT_NE(::flock(late, LOCK_EX | LOCK_NB), 0);
  ::close(late);
}

TEST(QtSerialPortOpen, RefusedOpens) {
  const std::filesystem::path plainFile =
      std::filesystem::temp_directory_path() / ("orvanta-not-a-port-" + std::to_string(::getpid()));
  std::fclose(std::fopen(plainFile.c_str(), "w"));
  struct Case {
    std::string name;
    PortError expected;
  };
  // Gives NoName for an empty name, and Absent for a missing path and a bare name with no device
  // behind it. The ordinary file exists, so Absent also covers a path that is not a serial device.
  const Case cases[] = {
      {"", PortError::NoName},
      {"/dev/orvanta-no-such-port", PortError::Absent},
      {"ttyORVANTA9", PortError::Absent},
      {plainFile.string(), PortError::Absent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtSerialPort port;
    port.setName(c.name);
    EXPECT_EQ(port.open(), c.expected);
    EXPECT_FALSE(port.isOpen());
  }
  std::filesystem::remove(plainFile);
}

TEST_F(QtSerialPortTest, OpenOnAnOpenPortIsRefusedAndCloseIsIdempotent) {
  openOn(peer);
  // The second open is refused and leaves the first one in place. A close on a port that is
  // already closed does nothing.
  EXPECT_EQ(port.open(), PortError::AlreadyOpen);
  EXPECT_TRUE(port.isOpen());
  port.close();
  port.close();
  EXPECT_FALSE(port.isOpen());
}

using PortCall = std::function<PortError(SerialPort&)>;

struct NamedCall {
  const char* name;
  PortCall call;
};

// The four calls that need an open line, made through the SerialPort interface so each test can
// run them all the same way.
const NamedCall kLineCalls[] = {
    {"write", [](SerialPort& p) { return p.write(Bytes{0x31}); }},
    {"read", [](SerialPort& p) { Bytes b; return p.read(1, b); }},
    {"readBuffered", [](SerialPort& p) { Bytes b; return p.readBuffered(b); }},
    {"drain", [](SerialPort& p) { return p.drain(); }},
};

TEST_F(QtSerialPortTest, CallsOnAClosedPortAreNotOpen) {
  for (const NamedCall& c : kLineCalls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(port), PortError::NotOpen);  // never opened
  }
  openOn(peer);
  port.close();
  for (const NamedCall& c : kLineCalls) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(port), PortError::NotOpen);  // opened and closed again
  }
}

TEST(QtSerialPortVanished, LineCallsOnAVanishedDeviceFail) {
  for (const NamedCall& c : kLineCalls) {
    if (std::string_view(c.name) == "drain") continue;  // nothing written, nothing to fail
    SCOPED_TRACE(c.name);
    // A fresh peer and port for each call, since hangUp cannot be undone.
    PtyPeer peer;
    QtSerialPort port;
    port.setName(peer.path());
    port.setReadTimeout(kShortTimeout);
    ASSERT_EQ(port.open(), PortError::None);
    // With the master closed the slave sees a hang-up. Even the read, with its short timeout, must
    // give Io rather than an empty success.
    peer.hangUp();
    EXPECT_EQ(c.call(port), PortError::Io);
  }
}

TEST_F(QtSerialPortTest, SetNameOnAnOpenPortMovesToTheNewPortAtOnce) {
  PtyPeer other;
  openOn(peer, kLongerThanAnyTest);
  // setName on an open port leaves the old device and opens the new one in one step. The checks
  // below show that reads come from the new peer and the old device is free again.
  ASSERT_EQ(port.setName(other.path()), PortError::None);
  EXPECT_TRUE(port.isOpen());
  EXPECT_EQ(port.name(), other.path());

  other.send({0x3E});
  Bytes got;
  ASSERT_EQ(port.read(1, got), PortError::None);
  EXPECT_EQ(got, Bytes{0x3E});

  QtSerialPort formerFreed;
  formerFreed.setName(peer.path());
  EXPECT_EQ(formerFreed.open(), PortError::None);

  // A name that cannot be opened leaves the port closed, not back on the former device.
  EXPECT_EQ(port.setName("/dev/orvanta-no-such-port"), PortError::Absent);
  EXPECT_FALSE(port.isOpen());
}

TEST(PortList, OpenableExtraPortsInTheirOrderEachDeviceOnce) {
  PtyPeer a, b, held;
  const std::filesystem::path link =
      std::filesystem::temp_directory_path() / ("orvanta-list-link-" + std::to_string(::getpid()));
  std::filesystem::remove(link);
  std::filesystem::create_symlink(a.path(), link);
  QtSerialPort holder;
  holder.setName(held.path());
  ASSERT_EQ(holder.open(), PortError::None);

  Settings settings;
  settings.scanSystemPorts = false;
  // The list holds b, a missing path, a port kept open by holder, a, a link to a, and b again. The
  // result is b then a: the missing and held ports drop out, and the link and the second b name
  // devices already listed.
  settings.extraPorts = {b.path(), "/dev/orvanta-no-such-port", held.path(), a.path(), link.string(), b.path()};
  EXPECT_EQ(openablePorts(settings), (std::vector<std::string>{b.path(), a.path()}));

  // Listing opens and closes: the ports are free afterwards.
  QtSerialPort after;
  after.setName(a.path());
  EXPECT_EQ(after.open(), PortError::None);
  std::filesystem::remove(link);
}

TEST(PortList, ExtraPortsComeBeforeTheSystemPortsInNaturalOrder) {
  PtyPeer extra;
  Settings settings;
  // scanSystemPorts is left unset here, unlike the other list tests, so the system scan adds its
  // ports after the extra one.
  settings.extraPorts = {extra.path()};
  const std::vector<std::string> ports = openablePorts(settings);
  ASSERT_FALSE(ports.empty());
  EXPECT_EQ(ports.front(), extra.path());
  // Only the ports after the first are checked for natural order; the ASSERT above ensures begin()
  // + 1 is in range.
  EXPECT_TRUE(std::is_sorted(ports.begin() + 1, ports.end(),
                             [](const std::string& x, const std::string& y) { return naturalLess(x, y); }));
}

TEST(PortList, NaturalOrderOfNames) {
  struct Case {
    std::vector<std::string> given, sorted;
  };
  // Runs of digits compare as numbers, so ttyS2 comes before ttyS10 and COM10 before COM256, while
  // letters compare as text. A name that ends where another goes on with digits, as ttyUSB against
  // ttyUSB9, comes first.
  const Case cases[] = {
      {{"ttyS10", "ttyUSB0", "ttyS2", "ttyACM0", "ttyS0"}, {"ttyACM0", "ttyS0", "ttyS2", "ttyS10", "ttyUSB0"}},
      {{"COM10", "COM256", "COM2", "COM1"}, {"COM1", "COM2", "COM10", "COM256"}},
      {{"ttyUSB10", "ttyUSB", "ttyUSB9"}, {"ttyUSB", "ttyUSB9", "ttyUSB10"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = c.given;
    std::sort(names.begin(), names.end(), [](const std::string& x, const std::string& y) { return naturalLess(x, y); });
    EXPECT_EQ(names, c.sorted);
  }
}

}  // namespace
}  // namespace orv
