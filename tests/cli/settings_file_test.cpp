// A settings file with malformed values: every command still runs on the defaults, says once on
// standard error which keys were not taken, and never prints a value of the file.

#include <gtest/gtest.h>

#include "cli_run.h"

namespace orv {
namespace {

TEST_F(CliTest, MalformedSettingsAreToldOnStandardErrorOnceWithoutTheirValues) {
  startSim(SimFamily::Digital);
  writeSettings(QByteArray("[sensor]\naccess_password=seven77\nwrite_guard=zz\n[ports]\nextra=") + simPort().c_str() +
                "\n");
  const QStringList commands[] = {
      {"--json", "ports"},
      {"--json", "find"},
      {"--json", "remote", "request", "status", "address=3"},
  };
  for (const QStringList& args : commands) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const CliRun r = run(args);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString err = QString::fromUtf8(r.err);
    EXPECT_EQ(err.count(QStringLiteral("sensor/access_password")), 1) << r.err.toStdString();
    EXPECT_EQ(err.count(QStringLiteral("sensor/write_guard")), 1) << r.err.toStdString();
    EXPECT_TRUE(err.contains(tempPath("orvanta-monitor/orvanta-monitor.ini"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("seven77"));
    EXPECT_FALSE(r.out.contains("seven77"));
    // Results stay machine-readable: nothing but JSON lines on standard output.
    EXPECT_FALSE(r.objects().empty());
  }
}

TEST_F(CliTest, AWellFormedSettingsFileSaysNothing) {
  writeSettings("[sensor]\naccess_password=87654321\nwrite_guard=0102FE\n");
  const CliRun r = run({"--json", "remote", "request", "status", "address=3"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

}  // namespace
}  // namespace orv
