#pragma once
// Runs the real orvanta-cli program against simulated sensors and reads back what it printed.
//
// Thread rule: the test thread only; the simulator serves on its own thread meanwhile.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/sim_fixture.h"

namespace orv {

struct CliRun {
  int exitCode = -1;
  QByteArray out;
  QByteArray err;

  // Every line of standard output as a JSON object (a line that is none fails the test).
  std::vector<QJsonObject> objects() const;
  QJsonObject first() const;
};

class CliTest : public SimFixture {
 protected:
  void SetUp() override;

  // The program with these arguments, its settings file in a folder of this test only.
  CliRun run(const QStringList& args, const QByteArray& input = {});
  // The same, started and left running; inChild runs in the child between fork and exec.
  std::unique_ptr<QProcess> start(const QStringList& args, std::function<void()> inChild = {});
  static CliRun finish(QProcess& process);

  // --port of the running simulator and --json, then the arguments.
  CliRun runOnSim(const QStringList& args, const QByteArray& input = {});

  // A variable of the program's environment for the rest of this test. Every run starts with the
  // locale variables set to no English locale, whatever the machine's: the texts checked are Russian.
  void setVariable(const QString& name, const QString& value) { env_.insert(name, value); }

  // Writes the settings file of this test.
  void writeSettings(const QByteArray& ini);
  QString tempPath(const QString& name) const { return dir_.filePath(name); }

 private:
  QTemporaryDir dir_;
  QProcessEnvironment env_;
};

}  // namespace orv
