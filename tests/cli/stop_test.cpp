// orvanta-cli stopped from outside: by a signal, by a reader of its output that goes away, by
// Ctrl-C at the password prompt. The port it held must open again as usual (exclusive mode and
// lock given back), and the terminal must echo again.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QThread>

#include <cerrno>
#include <chrono>

#include "cli_run.h"
#include "protocol/bootloader.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

constexpr int kOutputWaitMs = 20000;

// Whether the device is still in exclusive mode, as the terminal itself says. Root passes
// TIOCEXCL, so a second open alone would not show it when the tests run as root.
bool exclusive(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && errno == EBUSY) return true;  // not root: the mode itself refuses us
  EXPECT_GE(fd, 0) << path;
  if (fd < 0) return true;
  int on = 0;
  EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &on), 0);
  ::close(fd);
  return on != 0;
}

class StopSignal : public CliTest, public ::testing::WithParamInterface<int> {};

TEST_P(StopSignal, GivesThePortBackAndEndsByTheSignal) {
  startSim(SimFamily::Digital);
  auto p = start({"--json", "--port", QString::fromStdString(simPort()), "status", "--count", "1000"});
  // The first pass printed: the port is open and exclusive.
  ASSERT_TRUE(p->waitForReadyRead(kOutputWaitMs)) << p->readAllStandardError().toStdString();
  ASSERT_TRUE(exclusive(simPort()));

  ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), GetParam()), 0);
  const CliRun r = finish(*p);
  EXPECT_EQ(p->exitStatus(), QProcess::CrashExit) << "a shell must see the signal, not an exit code";
  EXPECT_EQ(r.exitCode, -1);

  EXPECT_FALSE(exclusive(simPort()));
  const CliRun again = runOnSim({"find"});
  EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
  EXPECT_EQ(again.first()["family"].toString(), "digital");
}

INSTANTIATE_TEST_SUITE_P(Cli, StopSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& caseInfo) { return std::string(sigabbrev_np(caseInfo.param)); });

// Started under nohup: a hang-up leaves the run going; a stop signal still ends it in order.
TEST_F(CliTest, HangUpIgnoredAtStartStaysIgnored) {
  startSim(SimFamily::Digital);
  auto p = start({"--json", "--port", QString::fromStdString(simPort()), "status", "--count", "1000"},
                 [] { ::signal(SIGHUP, SIG_IGN); });
  ASSERT_TRUE(p->waitForReadyRead(kOutputWaitMs)) << p->readAllStandardError().toStdString();

  ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGHUP), 0);
  // Still polling: more passes come after the hang-up.
  p->readAllStandardOutput();
  ASSERT_TRUE(p->waitForReadyRead(kOutputWaitMs));
  p->readAllStandardOutput();
  ASSERT_TRUE(p->waitForReadyRead(kOutputWaitMs)) << "the hang-up ended the run";
  EXPECT_EQ(p->state(), QProcess::Running);

  ASSERT_EQ(::kill(static_cast<pid_t>(p->processId()), SIGTERM), 0);
  finish(*p);
  EXPECT_EQ(p->exitStatus(), QProcess::CrashExit);
  EXPECT_FALSE(exclusive(simPort()));
}

// `status --count 5 | head -1`: the reader leaves after one line; the next write fails and the
// command ends in order instead of dying of SIGPIPE with the port exclusive.
TEST_F(CliTest, ReaderThatGoesAwayEndsTheRunInOrder) {
  startSim(SimFamily::Digital);
  QProcess shell;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", tempPath(""));
  shell.setProcessEnvironment(env);
  shell.start("bash", {"-c", QStringLiteral("\"%1\" --port \"%2\" status --count 5 | head -1; echo \"exit=${PIPESTATUS[0]}\" >&2")
                                 .arg(QStringLiteral(ORVANTA_CLI_PROGRAM), QString::fromStdString(simPort()))});
  ASSERT_TRUE(shell.waitForFinished(kOutputWaitMs * 2));
  const QByteArray out = shell.readAllStandardOutput();
  const QByteArray err = shell.readAllStandardError();
  EXPECT_TRUE(out.startsWith("pass=1 ")) << out.toStdString();
  EXPECT_TRUE(err.contains("стандартный вывод закрыт")) << err.toStdString();
  EXPECT_TRUE(err.trimmed().endsWith("exit=4")) << err.toStdString();

  EXPECT_FALSE(exclusive(simPort()));
  EXPECT_EQ(runOnSim({"find"}).exitCode, 0);
}

// A pseudo-terminal for the program's standard input, as a person at a console gives it.
class Console {
 public:
  Console() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    path_ = ::ptsname(master_);
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~Console() {
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  bool ok() const { return slave_ >= 0; }
  const std::string& path() const { return path_; }
  bool echoes() const {
    termios t{};
    EXPECT_EQ(::tcgetattr(slave_, &t), 0);
    return (t.c_lflag & ECHO) != 0;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

// The prompt of orvanta-password-hash, stopped by Ctrl-C: echo back, and ended by the signal.
TEST(PasswordHash, CtrlCAtThePromptPutsTheEchoBack) {
  Console console;
  ASSERT_TRUE(console.ok());
  ASSERT_TRUE(console.echoes());
  QProcess p;
  p.setStandardInputFile(QString::fromStdString(console.path()));
  p.start(QStringLiteral(ORVANTA_PASSWORD_HASH_PROGRAM), {"--lang", "en"});
  p.setReadChannel(QProcess::StandardError);
  QByteArray err;
  while (!err.contains("restore password") && p.waitForReadyRead(kOutputWaitMs)) err += p.readAll();
  ASSERT_TRUE(err.contains("restore password")) << err.toStdString();
  for (int i = 0; i < 100 && console.echoes(); ++i) QThread::msleep(20);
  ASSERT_FALSE(console.echoes());

  ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGINT), 0);
  ASSERT_TRUE(p.waitForFinished(kOutputWaitMs));
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(console.echoes());
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}

TEST_F(CliTest, CtrlCAtThePasswordPromptPutsTheEchoBack) {
  startSim(SimFamily::Bootloader);
  QFile firmware(tempPath("fw.bin"));
  ASSERT_TRUE(firmware.open(QIODevice::WriteOnly));
  firmware.write(QByteArray(static_cast<qsizetype>(kBlockSize), '\x5A'));
  firmware.close();

  Console console;
  ASSERT_TRUE(console.ok());
  ASSERT_TRUE(console.echoes());
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", tempPath(""));
  p.setProcessEnvironment(env);
  p.setStandardInputFile(QString::fromStdString(console.path()));
  p.start(QStringLiteral(ORVANTA_CLI_PROGRAM), {"--port", QString::fromStdString(simPort()), "flash", firmware.fileName()});
  p.setReadChannel(QProcess::StandardError);
  QByteArray err;
  while (!err.contains("Пароль восстановления") && p.waitForReadyRead(kOutputWaitMs)) err += p.readAll();
  ASSERT_TRUE(err.contains("Пароль восстановления")) << err.toStdString();
  // The echo goes off just after the prompt is printed.
  for (int i = 0; i < 100 && console.echoes(); ++i) QThread::msleep(20);
  ASSERT_FALSE(console.echoes());

  ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGINT), 0);
  ASSERT_TRUE(p.waitForFinished(kOutputWaitMs));
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(console.echoes());
  EXPECT_TRUE(sim().framesReceived().empty());
}

}  // namespace
}  // namespace orv
