/*
 * Runs the CLI program as a child process with an environment of its own, then collects its exit
 * code, standard output and standard error into a CliRun, which can split the output into JSON
 * objects, one per line. SetUp must run first: it creates the settings folder in the temporary
 * directory and builds env_, which start copies into each process. run is start followed by
 * finish, and runOnSim puts --json and the simulator's port before the caller's arguments.
 */
#include "cli_run.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

namespace orv {

std::vector<QJsonObject> CliRun::objects() const {
  std::vector<QJsonObject> result;
  // Blank lines are skipped, including the empty piece after the final newline. A line that is not
  // an object fails the test but still adds an empty object, so the result keeps one entry per
  // printed line.
  for (const QByteArray& line : out.split('\n')) {
    if (line.isEmpty()) continue;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    EXPECT_TRUE(doc.isObject()) << "not a JSON object: " << line.toStdString();
    result.push_back(doc.object());
  }
  return result;
}

QJsonObject CliRun::first() const {
  const auto all = objects();
  EXPECT_FALSE(all.empty()) << "no output; stderr: " << err.toStdString();
  // The empty fallback lets a caller index the result after the failure is already reported,
  // without calling front() on an empty vector.
  return all.empty() ? QJsonObject() : all.front();
}

void CliTest::SetUp() {
  SimFixture::SetUp();
  ASSERT_TRUE(dir_.isValid());
  ASSERT_TRUE(QDir(dir_.path()).mkpath("orvanta-monitor"));
  env_ = QProcessEnvironment::systemEnvironment();
  env_.insert("XDG_CONFIG_HOME", dir_.path());
  // With LC_ALL and LC_MESSAGES gone and LANG set to C.UTF-8, no English locale reaches the
  // program, so its texts come out Russian. setVariable can still change this for one test.
  env_.remove("LC_ALL");
  env_.remove("LC_MESSAGES");
  env_.insert("LANG", "C.UTF-8");
}

void CliTest::writeSettings(const QByteArray& ini) {
  QFile f(dir_.filePath("orvanta-monitor/orvanta-monitor.ini"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(ini);
}

std::unique_ptr<QProcess> CliTest::start(const QStringList& args, std::function<void()> inChild) {
  auto p = std::make_unique<QProcess>();
  p->setProcessEnvironment(env_);
  if (inChild) p->setChildProcessModifier(inChild);
  p->start(QStringLiteral(ORVANTA_CLI_PROGRAM), args);
  EXPECT_TRUE(p->waitForStarted()) << ORVANTA_CLI_PROGRAM;
  return p;
}

CliRun CliTest::finish(QProcess& p) {
  // Closing standard input gives end of input to a program that reads a password, so it does not
  // wait for more. finish then waits with no time limit.
  p.closeWriteChannel();
  EXPECT_TRUE(p.waitForFinished(-1));
  CliRun r;
  // A program that did not exit normally is reported as -1, never as the exit code Qt holds for
  // it.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = p.readAllStandardOutput();
  r.err = p.readAllStandardError();
  return r;
}

CliRun CliTest::run(const QStringList& args, const QByteArray& input) {
  auto p = start(args);
  if (!input.isEmpty()) p->write(input);
  return finish(*p);
}

CliRun CliTest::runOnSim(const QStringList& args, const QByteArray& input) {
  return run(QStringList{"--json", "--port", QString::fromStdString(simPort())} + args, input);
}

}  // namespace orv
