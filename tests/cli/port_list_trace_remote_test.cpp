// The port list and the search over the settings file's ports, the frame trace, and the remote
// strings that need no port.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/session.h"
#include "cli_run.h"
#include "service/remote_strings.h"
#include "settings/settings.h"

namespace orv {
namespace {

// The settings file lists the second simulator before the first, and ports must print them first
// in that order. Only the first two entries are checked, since the machine may have other ports.
TEST_F(CliTest, PortsListTheSettingsFilePortsFirstInTheirOrder) {
  startSim(SimFamily::Analog);
  const auto other = startSimulator(SimFamily::Digital);
  // writeSettings writes into the per-test folder that XDG_CONFIG_HOME points at, so the program
  // reads this list.
  writeSettings(QByteArray("[ports]\nextra=") + other->portPath().c_str() + "," + simPort().c_str() + "\n");

  const CliRun r = run({"ports", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const auto ports = r.objects();
  ASSERT_GE(ports.size(), 2u);
  EXPECT_EQ(ports[0]["port"].toString().toStdString(), other->portPath());
  EXPECT_EQ(ports[1]["port"].toString().toStdString(), simPort());
}

TEST_F(CliTest, PortsListThoseThatCannotBeOpenedAndExit3WhenNoneCan) {
  // A path that does not exist is still listed, with refused=absent and a reason. Since no port
  // can be opened, an error object follows and the exit code is 3.
  const CliRun r = run({"ports", "--json", "--port", "/nonexistent/ttyGONE"});
  EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
  const auto ports = r.objects();
  ASSERT_GE(ports.size(), 2u);  // the refused port, then the error object
  EXPECT_EQ(ports[0]["port"].toString(), "/nonexistent/ttyGONE");
  EXPECT_EQ(ports[0]["refused"].toString(), "absent");
  EXPECT_EQ(ports[0]["reason"].toString(), "порт исчез");
}

// A real run as an ordinary user against a port only root may open: the port is listed with why,
// and no group is named to join (the port's group is no serial group).
TEST_F(CliTest, PortsAsAUserWithoutRightsSaysSo) {
  // The program has to run as nobody through runuser, which needs root. Without root, or without
  // runuser, the test is skipped.
  if (::geteuid() != 0 || QStandardPaths::findExecutable("runuser").isEmpty())
    GTEST_SKIP() << "needs root to become another user";
  startSim(SimFamily::Digital);
  // Mode 0600 lets only the port's owner open it, so nobody is denied.
  ASSERT_EQ(::chmod(simPort().c_str(), 0600), 0);
  QProcess p;
  // Without --json the port line is key=value text. --lang ru fixes the language of the messages
  // checked.
  p.start("runuser",
          {"-u", "nobody", "--", ORVANTA_CLI_PROGRAM, "--lang", "ru", "ports", "--port", QString::fromStdString(simPort())});
  // finish works on any QProcess, including this one, which start did not create and which does
  // not use env_.
  const CliRun r = finish(p);
  EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
  EXPECT_TRUE(QString::fromUtf8(r.out).contains("refused=denied")) << r.out.toStdString();
  EXPECT_TRUE(QString::fromUtf8(r.out).contains("нет прав на открытие порта")) << r.out.toStdString();
  EXPECT_TRUE(QString::fromUtf8(r.err).contains("нет прав на COM порты")) << r.err.toStdString();
}

TEST_F(CliTest, FindWithoutPortSearchesTheListedPorts) {
  startSim(SimFamily::Analog);
  // No --port is given, so find searches the ports listed in the settings. Here that is only the
  // simulator's port.
  writeSettings(QByteArray("[ports]\nextra=") + simPort().c_str() + "\n");
  const CliRun r = run({"find", "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.first()["port"].toString().toStdString(), simPort());
  EXPECT_EQ(r.first()["family"].toString(), "analog");
}

// Formats bytes the way the trace does: each byte as a space and two upper-case hex digits, so
// {0x3E, 0x0A} becomes " 3E 0A".
QString hex(const Bytes& bytes) {
  QString out;
  for (std::uint8_t b : bytes) out += QStringLiteral(" %1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
  return out;
}

TEST_F(CliTest, TraceHoldsEveryFrameInBothDirections) {
  startSim(SimFamily::Digital);
  const QString trace = tempPath("trace.txt");
  const CliRun r = runOnSim({"find", "--trace", trace});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();

  QFile f(trace);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // "time  arrow  port  hex  words"; a read that brought nothing has no hex.
  QStringList sent, received;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.isEmpty()) continue;
    // Fields are split on two spaces, so the single spaces inside the hex field stay with it.
    // fields[1] is the arrow and fields[3] the bytes.
    const QStringList fields = QString::fromUtf8(line).split(QStringLiteral("  "));
    ASSERT_GE(fields.size(), 4) << line.toStdString();
    // A line of four fields is a read that brought nothing, so it holds no frame.
    if (fields.size() < 5) continue;
    // The leading space makes the field match hex()'s output.
    const QString bytes = QLatin1Char(' ') + fields[3];
    if (fields[1] == QStringLiteral("→")) sent << bytes;
    else if (fields[1] == QStringLiteral("←")) received << bytes;
  }
  QStringList heard, answered;
  for (const Bytes& frame : sim().framesReceived()) heard << hex(frame);
  for (const Bytes& frame : sim().framesSent()) answered << hex(frame);
  // Each frame the simulator heard must appear as sent, and each frame it answered as received, in
  // the same order.
  EXPECT_EQ(sent, heard);
  EXPECT_EQ(received, answered);
}

// The access password is marked secret where it is sent, so the trace hides it whatever it looks
// like: "10000236" and "1234567w" begin with the request prefix and end in their own check byte.
class CliTraceSecret : public CliTest, public ::testing::WithParamInterface<const char*> {};

// Whatever the password's bytes, the trace must show eight asterisks and the label in their place.
// Neither the password's hex nor its raw text may appear anywhere in the file.
TEST_P(CliTraceSecret, AccessPasswordBytesNeverWritten) {
  const QByteArray password = GetParam();
  startSim(SimFamily::Digital);
  // The simulator and the settings file hold the same password, so set must unlock the sensor
  // before it writes the filter.
  sim().setPassword(password.toStdString());
  writeSettings("[sensor]\naccess_password=" + password + "\n");
  const QString trace = tempPath("trace.txt");
  const CliRun r = runOnSim({"--trace", trace, "set", "filter=off"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  ASSERT_TRUE(sim().accessGranted());

  QFile f(trace);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("  ** ** ** ** ** ** ** **  пароль доступа\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("ответ: доступ разрешён"));
  EXPECT_FALSE(text.contains(password.toHex(' ').toUpper())) << text.toStdString();
  EXPECT_FALSE(text.contains(password)) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Passwords, CliTraceSecret, ::testing::Values("12345678", "10000236", "1234567w"),
                         [](const auto& row) { return std::string(row.param); });
// A second run on the same trace file adds to it, and says so.
TEST_F(CliTest, TraceAppendsToAnExistingFileAndSaysSo) {
  startSim(SimFamily::Digital);
  const QString trace = tempPath("trace.txt");
  const CliRun first = runOnSim({"find", "--trace", trace});
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  // The first run creates the file, so nothing is printed on standard error.
  EXPECT_TRUE(first.err.isEmpty()) << first.err.toStdString();
  const qint64 size = QFileInfo(trace).size();
  ASSERT_GT(size, 0);

  // The second run appends to the same file. It says so on standard error, and the file ends up
  // exactly twice its earlier size.
  const CliRun second = runOnSim({"find", "--trace", trace});
  ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
  EXPECT_EQ(QString::fromUtf8(second.err), "трассировка дописывается в конец файла " + trace + "\n");
  EXPECT_EQ(QFileInfo(trace).size(), 2 * size);
}

// `ports` and `find` give paths that --port takes back, system ports included.
TEST(CliPortPath, SystemNamesBecomeDevicePaths) {
  // A bare name gains /dev/ in front. A name containing a slash, absolute or relative, is kept as
  // it is.
  const std::pair<const char*, const char*> cases[] = {
      {"ttyUSB0", "/dev/ttyUSB0"},
      {"ttyS10", "/dev/ttyS10"},
      {"/dev/pts/4", "/dev/pts/4"},
      {"/tmp/link", "/tmp/link"},
      {"./link", "./link"},
      {"../link", "../link"},
  };
  for (const auto& [name, path] : cases) EXPECT_EQ(cli::devicePathOf(name), QString::fromLatin1(path)) << name;
}

TEST_F(CliTest, RemoteRequestIsTheServiceTabsString) {
  // The request string for settings must equal what buildRequest makes from the same inputs with
  // the default write guard.
  const CliRun r = run({"--json", "remote", "request", "settings", "address=3", "filter=low", "thermal=1",
                        "range=1023"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  RequestInputs in;
  in.type = QString::fromUtf8(kRequestChangeSettings.data(), static_cast<qsizetype>(kRequestChangeSettings.size()));
  in.address = "3";
  // The command's words map to the service tab's inputs: filter=low becomes the Russian filter
  // name, thermal=1 becomes 1, and range=1023 becomes 0.
  in.filter = "Минимальная";
  in.thermal = 1;
  in.range = 0;
  EXPECT_EQ(r.first()["request"].toString(), *buildRequest(in, Settings{}.writeGuard).request);

  EXPECT_EQ(run({"remote", "request", "full", "address=3"}).exitCode, 2);  // no level
  // Address 300 is out of range, so the request is refused with exit 2.
  EXPECT_EQ(run({"remote", "request", "status", "address=300"}).exitCode, 2);
}

TEST_F(CliTest, RemoteDecodeGivesTheSettingsLines) {
  // Characters before the hex are accepted. The record decodes to eight text lines and the same
  // values under the keys of settings.
  const CliRun r = run({"--json", "remote", "decode", "xx3E02F01D6419722000001F43000017580000530080000002"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject decoded = r.first();
  const QJsonArray lines = decoded["lines"].toArray();
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0].toString(), "Сетевой адрес = 2");
  // The same record as values, under the keys of `settings`.
  EXPECT_EQ(decoded["address"].toInt(), 2);
  // Range, frequency, thermal and self generation are tied to whichever line the record produced,
  // not to fixed values.
  EXPECT_EQ(decoded["range"].toInt(), lines[1].toString() == "Диапазон 1 - 4095" ? 4095 : 1023);
  EXPECT_EQ(decoded["frequency"].toBool(), lines[2].toString() == "Частотный");
  EXPECT_EQ(decoded["thermal"].toBool(), lines[3].toString() == "Термокомпенсация включена");
  EXPECT_EQ(decoded["filter"].toString(), "off");
  EXPECT_EQ(lines[4].toString(), "Фильтрация = Отключена");
  EXPECT_EQ(QStringLiteral("Калибровка \"Полный\" = %1").arg(decoded["full"].toInteger()), lines[5].toString());
  EXPECT_EQ(QStringLiteral("Калибровка \"Пустой\" = %1").arg(decoded["empty"].toInteger()), lines[6].toString());
  EXPECT_EQ(decoded["self_generation"].toBool(), lines[7].toString() == "Режим авто геренрации запущен");

  // A truncated record and text that holds no record are both refused with exit 2.
  EXPECT_EQ(run({"remote", "decode", "3E02F0"}).exitCode, 2);
  EXPECT_EQ(run({"remote", "decode", "no answer here"}).exitCode, 2);
}

}  // namespace
}  // namespace orv
