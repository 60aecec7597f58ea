// orvanta-sensor-sim's commands on standard input: they move the reading that orvanta-cli then
// reads from the program's port; a line it does not take is said on standard error and changes
// nothing; the end of the input does not end the program.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "cli_run.h"

namespace orv {
namespace {

constexpr int kWaitMs = 20000;
constexpr qint64 kJitter = 12;  // the program's counter trembles this much either way

class SimProgram : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    link_ = tempPath(QStringLiteral("port"));
    program_.start(QStringLiteral(ORVANTA_SIM_PROGRAM), {"--family", "addressed", "--link", link_});
    ASSERT_TRUE(program_.waitForStarted());
    ASSERT_TRUE(waitForLine(QStringLiteral(" -> ")).contains(link_)) << "no start line";
  }

  void TearDown() override {
    program_.terminate();
    EXPECT_TRUE(program_.waitForFinished(kWaitMs));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0) << program_.readAllStandardError().toStdString();
    EXPECT_FALSE(QFileInfo::exists(link_)) << "the link outlived the program";
    CliTest::TearDown();
  }

  // The next line of standard output that holds `part` (lines before it are passed over).
  QString waitForLine(const QString& part) {
    while (true) {
      const qsizetype end = out_.indexOf('\n');
      if (end >= 0) {
        const QString line = QString::fromUtf8(out_.left(end));
        out_.remove(0, end + 1);
        if (line.contains(part)) return line;
        continue;
      }
      if (!program_.waitForReadyRead(kWaitMs)) {
        ADD_FAILURE() << "no line with \"" << part.toStdString() << "\"; standard error: "
                      << err_.toStdString();
        return {};
      }
      out_ += program_.readAllStandardOutput();
      err_ += program_.readAllStandardError();
    }
  }

  // Sends a command and returns its answer, the text after "== ".
  QString command(const QString& line) {
    program_.write((line + '\n').toUtf8());
    const QString answer = waitForLine(QStringLiteral(" == "));
    return answer.mid(answer.indexOf(QStringLiteral(" == ")) + 4);
  }

  // Everything the program has said on standard error so far, once it holds `part`.
  QString waitForError(const QString& part) {
    while (!QString::fromUtf8(err_).contains(part)) {
      program_.setReadChannel(QProcess::StandardError);
      const bool more = program_.waitForReadyRead(kWaitMs);
      program_.setReadChannel(QProcess::StandardOutput);
      out_ += program_.readAllStandardOutput();
      err_ += program_.readAllStandardError();
      if (!more) break;
    }
    return QString::fromUtf8(err_);
  }

  QJsonObject status() {
    const CliRun r = run({"--json", "--port", link_, "status"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.first();
  }

  QString link_;
  QProcess program_;
  QByteArray out_, err_;
};

struct CommandCase {
  const char* line;
  const char* answer;
  const char* held;     // the line said once the pour is over; empty: none awaited
  int level;            // what a status read gives then
  qint64 counter;       // 0: still settling, not checked
};

TEST_F(SimProgram, CommandsMoveTheReadingTheCommandLineReads) {
  const CommandCase cases[] = {
      {"set 30000", "counter 30000, level 500", "", 500, 30000},
      {"pour 2000 0.3", "pouring 2000 over 0.3 s: counter 30000 -> 32000", "held at counter 32000, level 600", 600,
       32000},
      {"  pour -1000 0 0  ", "pouring -1000 over 0 s: counter 32000 -> 31000", "", 550, 31000},
      {"level 100", "level 100, counter settling to 22000", "", 100, 0},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(command(QString::fromUtf8(c.line)), QString::fromUtf8(c.answer));
    if (*c.held) {
      const QString held = waitForLine(QStringLiteral(" == held at"));
      EXPECT_TRUE(held.endsWith(QString::fromUtf8(c.held))) << held.toStdString();
    }
    const QJsonObject s = status();
    EXPECT_EQ(s["level"].toInt(), c.level);
    if (c.counter != 0) {
      EXPECT_NEAR(s["counter"].toInteger(), c.counter, kJitter);
    }
  }
}

TEST_F(SimProgram, HoldStopsAPourWhereItStands) {
  EXPECT_EQ(command(QStringLiteral("set 20000")), QStringLiteral("counter 20000, level 0"));
  // Ten minutes for a million counts, without waves: it climbs a little every millisecond.
  EXPECT_EQ(command(QStringLiteral("pour 1000000 600 0")),
            QStringLiteral("pouring 1000000 over 600 s: counter 20000 -> 1020000"));
  status();
  const QString held = command(QStringLiteral("hold"));
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("^held at counter (\\d+), level (\\d+)$")).match(held);
  ASSERT_TRUE(m.hasMatch()) << held.toStdString();
  EXPECT_GT(m.captured(1).toLongLong(), 20000) << "the pour had not moved the counter";
  for (int i = 0; i < 2; ++i) {
    const QJsonObject s = status();
    EXPECT_EQ(s["level"].toInt(), m.captured(2).toInt()) << "read " << i + 1;
    EXPECT_NEAR(s["counter"].toInteger(), m.captured(1).toLongLong(), kJitter) << "read " << i + 1;
  }
}

TEST_F(SimProgram, RefusesLinesItDoesNotTakeAndGoesOn) {
  EXPECT_EQ(command(QStringLiteral("set 30000")), QStringLiteral("counter 30000, level 500"));
  const struct {
    const char* line;
    const char* error;
  } refused[] = {
      {"fly", "неизвестная команда «fly»"},
      {"set", "недопустимое значение в «set»"},
      {"set -1", "недопустимое значение в «set -1»"},
      {"set 16777215", "недопустимое значение в «set 16777215»"},
      {"set 100 200", "недопустимое значение в «set 100 200»"},
      {"level 4096", "недопустимое значение в «level 4096»"},
      {"pour", "недопустимое значение в «pour»"},
      {"pour x", "недопустимое значение в «pour x»"},
      {"pour 10 -1", "недопустимое значение в «pour 10 -1»"},
      {"pour 10 5 -3", "недопустимое значение в «pour 10 5 -3»"},
      {"hold now", "недопустимое значение в «hold now»"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.line);
    program_.write(QByteArray(r.line) + '\n');
    EXPECT_TRUE(waitForError(QString::fromUtf8(r.error)).contains(QString::fromUtf8(r.error)));
  }
  // Nothing of them reached the sensor, and the program still takes commands.
  EXPECT_EQ(status()["level"].toInt(), 500);
  EXPECT_EQ(command(QStringLiteral("set 21000")), QStringLiteral("counter 21000, level 50"));
}

TEST_F(SimProgram, ServesOnAfterItsInputEnds) {
  EXPECT_EQ(command(QStringLiteral("set 30000")), QStringLiteral("counter 30000, level 500"));
  program_.closeWriteChannel();
  EXPECT_EQ(status()["level"].toInt(), 500);
  EXPECT_EQ(program_.state(), QProcess::Running);
}

}  // namespace
}  // namespace orv
