/*
 * Checks that diag() lines reach standard output as bare text, one per line, that a logging filter
 * rule turning off the diagnostics category silences that output while a DiagnosticCapture still
 * records the line, and that other logging categories print nothing there. Each test catches
 * standard output through stdoutOf, and the fixture clears the filter rules after every test so
 * one test's rule cannot silence the next.
 */
#include "link/diagnostics.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace orv {
namespace {

// Runs `body` with standard output sent to a temporary file and returns what reached it.
template <typename Body>
std::string stdoutOf(Body body) {
  // Flushing first keeps text already buffered by earlier code from landing in the temporary file.
  std::fflush(stdout);
  std::FILE* sink = std::tmpfile();
  if (sink == nullptr) return "<no temporary file>";
  // The duplicate of the real standard output is what puts it back after the body has run.
  const int saved = ::dup(STDOUT_FILENO);
  ::dup2(::fileno(sink), STDOUT_FILENO);
  body();
  // Flushing again before restoring matters: text the body left in the stdio buffer would
  // otherwise be written to the real output instead of the sink.
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(saved);
  std::string text;
  // The writes left the position at the end of the file, so it is rewound before reading back.
  std::rewind(sink);
  for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink)) text.push_back(char(c));
  std::fclose(sink);
  return text;
}

class Diagnostics : public ::testing::Test {
 protected:
  // An empty rules string drops the rule a test set.
  void TearDown() override { QLoggingCategory::setFilterRules(QString()); }
};

TEST_F(Diagnostics, LinesReachStandardOutputBareByDefault) {
  DiagnosticCapture capture;
  const std::string out = stdoutOf([] {
    diag("search: /dev/ttyUSB0 opened");
    diag("уровень 4095");
  });
  EXPECT_EQ(out, "search: /dev/ttyUSB0 opened\nуровень 4095\n");
  EXPECT_TRUE(capture.contains("уровень 4095"));
}

TEST_F(Diagnostics, LoggingRulesSilenceOutputButNotCapture) {
  QLoggingCategory::setFilterRules(QStringLiteral("orvanta.diagnostics=false"));
  DiagnosticCapture capture;
  const std::string out = stdoutOf([] { diag("poll: no answer"); });
  EXPECT_EQ(out, "");
  EXPECT_TRUE(capture.contains("poll: no answer"));
}

TEST_F(Diagnostics, OtherCategoriesStayOffStandardOutput) {
  // The handler is in place before the warning, so this checks the state a running program is in.
  diag("first line installs the handler");
  QLoggingCategory other("orvanta.other");
  const std::string out = stdoutOf([&] { qCWarning(other) << "not a diagnostic"; });
  EXPECT_EQ(out, "");
}

}  // namespace
}  // namespace orv
