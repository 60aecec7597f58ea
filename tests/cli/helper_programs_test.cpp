// The simulator and the password hash program answer their own options like every program of
// the package: --help on standard output with exit 0, a wrong option refused with exit 2.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace orv {
namespace {

struct OptionCase {
  const char* program;
  QStringList args;
  int code;
  const char* outStart;  // empty: nothing on standard output
};

TEST(HelperPrograms, AnswerTheirOptions) {
  const OptionCase cases[] = {
      {ORVANTA_SIM_PROGRAM, {"--help"}, 0, "Использование: orvanta-sensor-sim"},
      {ORVANTA_SIM_PROGRAM, {"--family", "digital", "-h"}, 0, "Использование: orvanta-sensor-sim"},
      {ORVANTA_SIM_PROGRAM, {"--family", "tank"}, 2, ""},
      {ORVANTA_PASSWORD_HASH_PROGRAM, {"--help"}, 0, "Использование: orvanta-password-hash"},
      {ORVANTA_PASSWORD_HASH_PROGRAM, {"--loud"}, 2, ""},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args.join(' ').toStdString());
    QProcess p;
    // The texts checked are Russian, whatever the machine's locale.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("LC_ALL");
    env.remove("LC_MESSAGES");
    env.insert("LANG", "C.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QString::fromUtf8(c.program), c.args);
    p.closeWriteChannel();  // the hash program must not wait for a password it was not asked for
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.code);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    if (c.code == 0) {
      EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.outStart))) << out.toStdString();
      EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    } else {
      EXPECT_TRUE(out.isEmpty()) << out.toStdString();
      EXPECT_TRUE(err.contains(QStringLiteral("Использование:"))) << err.toStdString();
    }
  }
}

// A password line that never ends is refused, not read until memory runs out.
TEST(HelperPrograms, PasswordHashRefusesEndlessInput) {
  QProcess p;
  p.setStandardInputFile(QStringLiteral("/dev/zero"));
  p.start(QStringLiteral(ORVANTA_PASSWORD_HASH_PROGRAM), {"--lang", "en"});
  ASSERT_TRUE(p.waitForFinished(20000));
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 1);
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(p.readAllStandardError().contains("longer than 1024 bytes"));
}

}  // namespace
}  // namespace orv
