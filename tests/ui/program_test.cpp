// The built orvanta-monitor as a user starts it: --help and --version without any display, a
// wrong option refused, and the demo running until a stop signal ends it in order.

#include <gtest/gtest.h>

#include <signal.h>
#include <string.h>

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <chrono>
#include <vector>

#include "orvanta_version.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

constexpr int kProgramTimeoutMs = 20000;
constexpr std::chrono::seconds kDemoConnectTimeout{20};

QString program() { return QStringLiteral(ORVANTA_MONITOR_PROGRAM); }

// No display of any kind: a QApplication made before the options are read would abort.
QProcessEnvironment withoutDisplay() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(name);
  return env;
}

struct Finished {
  int code = -1;
  QString out;
  QString err;
};

Finished runProgram(const QStringList& args) {
  QProcess p;
  p.setProcessEnvironment(withoutDisplay());
  p.start(program(), args);
  Finished r;
  if (!p.waitForFinished(kProgramTimeoutMs)) {
    p.kill();
    p.waitForFinished();
    ADD_FAILURE() << "orvanta-monitor did not end";
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

struct OptionCase {
  QStringList args;
  int code;
  QString outStart;  // what standard output begins with; empty: nothing is printed there
  QString errPart;   // found in standard error; empty: nothing is printed there
};

TEST(Program, AnswersItsOptionsWithoutADisplay) {
  const QString version = QStringLiteral("orvanta-monitor %1\n").arg(QString::fromLatin1(kVersion));
  const std::vector<OptionCase> cases = {
      {{"--version"}, 0, version, ""},
      {{"-v"}, 0, version, ""},
      {{"--help"}, 0, QStringLiteral("Использование: orvanta-monitor [--demo"), ""},
      {{"--demo", "analog", "-h"}, 0, QStringLiteral("Использование:"), ""},
      {{"--demo", "bootloader"}, 2, "", QStringLiteral("неизвестное семейство датчика «bootloader»")},
      {{"--versoin"}, 2, "", QStringLiteral("неизвестный параметр «--versoin»")},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Finished r = runProgram(c.args);
    EXPECT_EQ(r.code, c.code) << r.err.toStdString();
    if (c.outStart.isEmpty())
      EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    else
      EXPECT_TRUE(r.out.startsWith(c.outStart)) << r.out.toStdString();
    if (c.errPart.isEmpty())
      EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    else
      EXPECT_TRUE(r.err.contains(c.errPart)) << r.err.toStdString();
  }
}

// The demo started offscreen; its output lines until the sensor is connected.
QStringList startDemoUntilConnected(QProcess& p) {
  QProcessEnvironment env = withoutDisplay();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  p.setProcessEnvironment(env);
  p.start(program(), {"--demo", "digital"});
  EXPECT_TRUE(p.waitForStarted(kProgramTimeoutMs));

  QStringList lines;
  const auto deadline = std::chrono::steady_clock::now() + kDemoConnectTimeout;
  while (!lines.contains(QStringLiteral("sensor connected")) && std::chrono::steady_clock::now() < deadline &&
         p.state() == QProcess::Running) {
    p.waitForReadyRead(200);
    while (p.canReadLine()) lines << QString::fromUtf8(p.readLine()).trimmed();
  }
  return lines;
}

// Whether the process ignores the signal, as the kernel tells it.
bool ignores(qint64 pid, int signo) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (!line.startsWith("SigIgn:")) continue;
    bool ok = false;
    const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
    return ok && (mask >> (signo - 1) & 1U) != 0;
  }
  return false;
}

class ProgramStop : public ::testing::TestWithParam<int> {};

TEST_P(ProgramStop, DemoConnectsAndEndsInOrderOnAStopSignal) {
  QProcess p;
  const QStringList lines = startDemoUntilConnected(p);
  ASSERT_TRUE(lines.contains(QStringLiteral("sensor connected"))) << lines.join('\n').toStdString();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.front().startsWith(QStringLiteral("demo: simulated digital sensor on /dev/pts/")))
      << lines.front().toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("DIGITAL")));

  // Killed by the signal, the exit status would be a crash: 0 means the event loop ended and the
  // link thread and the simulator were shut down.
  ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), GetParam()), 0);
  ASSERT_TRUE(p.waitForFinished(kProgramTimeoutMs));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}

// SIGTERM from a session manager, Ctrl-C in the terminal that started it, SIGHUP when that
// terminal closes.
INSTANTIATE_TEST_SUITE_P(Program, ProgramStop, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& caseInfo) { return std::string(sigabbrev_np(caseInfo.param)); });

// Started under nohup: the hang-up changes nothing; SIGTERM still ends it in order.
TEST(Program, HangUpIgnoredAtStartStaysIgnored) {
  QProcess p;
  p.setChildProcessModifier([] { ::signal(SIGHUP, SIG_IGN); });
  const QStringList lines = startDemoUntilConnected(p);
  ASSERT_TRUE(lines.contains(QStringLiteral("sensor connected"))) << lines.join('\n').toStdString();
  EXPECT_TRUE(ignores(p.processId(), SIGHUP));

  ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGHUP), 0);
  EXPECT_FALSE(p.waitForFinished(2000)) << "the hang-up ended the monitor";
  EXPECT_EQ(p.state(), QProcess::Running);

  ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), SIGTERM), 0);
  ASSERT_TRUE(p.waitForFinished(kProgramTimeoutMs));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
}

class AboutVersion : public WindowTest {};

TEST_F(AboutVersion, TheAboutBoxNamesTheVersion) {
  auto* box = window().openAboutBox();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->informativeText(), QStringLiteral("Версия %1").arg(QString::fromLatin1(kVersion)));
  box->close();
}

}  // namespace
}  // namespace orv::test
