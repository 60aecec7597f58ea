// The settings file read at start-up.
// Input: the text of the INI file, written to a file and read through QSettings.

#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz_support.h"
#include "settings/settings.h"

using namespace orv;
using orv::fuzz::require;

namespace {

std::string gDir;             // private folder of this run
std::string gPath;            // the one settings file, rewritten for every input
long gStamp = 1'000'000'000;  // seconds; a new modification time for every input
std::set<std::string> gKnownLines;
Settings gDefaults;

struct Loaded {
  Settings settings;
  std::vector<std::string> lines;
  bool hasAccess, hasGuard, hasRestore;
};

Loaded load(const std::uint8_t* data, std::size_t size) {
  std::FILE* f = std::fopen(gPath.c_str(), "wb");
  require(f != nullptr, "the settings file can be written");
  if (size != 0) std::fwrite(data, 1, size, f);
  std::fclose(f);
  // QSettings keeps a file it has read; a new time makes it read the new text even when the
  // size is the same. One name keeps that cache from growing with every input.
  const timespec times[2] = {{++gStamp, 0}, {gStamp, 0}};
  require(utimensat(AT_FDCWD, gPath.c_str(), times, 0) == 0, "the settings file gets a new time");

  Loaded out;
  {
    QSettings file(QString::fromStdString(gPath), QSettings::IniFormat);
    out.settings = loadSettings(file);
    for (const SettingsProblem& problem : out.settings.problems) out.lines.push_back(settingsProblemLine(problem));
    out.hasAccess = file.contains("sensor/access_password");
    out.hasGuard = file.contains("sensor/write_guard");
    out.hasRestore = file.contains("service/restore_password");
  }
  return out;
}

Loaded loadText(std::string_view text) {
  return load(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool mentions(const std::vector<std::string>& lines, std::string_view key) {
  for (const auto& l : lines)
    if (l.find(key) != std::string::npos) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt's parser warnings go to standard error; they are not wanted once per input.
  qInstallMessageHandler(quiet);
  // A file rewritten in place on a disk file system is flushed on every close; memory is quicker.
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  std::string pattern = base + "/orvanta-fuzz-settings-XXXXXX";
  require(mkdtemp(pattern.data()) != nullptr, "a private folder for the settings files");
  gDir = pattern;
  gPath = gDir + "/settings.ini";
  std::atexit([] {
    std::remove(gPath.c_str());
    rmdir(gDir.c_str());
  });

  // Two texts of one size must both be read, or every later input would be judged on a stale file.
  require(loadText("[sensor]\nwrite_guard=010203\n").settings.writeGuard == std::array<std::uint8_t, 3>{1, 2, 3} &&
              loadText("[sensor]\nwrite_guard=040506\n").settings.writeGuard == std::array<std::uint8_t, 3>{4, 5, 6},
          "each input is read afresh");

  // Every line the reader can say, with no value of the file in it.
  gDefaults = loadText("").settings;
  for (std::string_view text : {"[sensor]\naccess_password=\x01\nwrite_guard=zz\n[service]\nrestore_password=x\n"
                                "[ui]\nlanguage=x\n[tank]\nauto_minimum_rise=0\nauto_settle_seconds=0\n",
                                "[sensor\naccess_password=12345678\n"})
    for (const auto& line : loadText(text).lines) gKnownLines.insert(line);
  require(gKnownLines.size() == 7, "the reader's seven diagnostic lines are known");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Loaded r = load(data, size);
  const Settings& s = r.settings;

  require(s.accessPassword.size() == 8, "the access password is eight characters");
  for (char c : s.accessPassword) require(c >= 0x20 && c <= 0x7E, "the access password is printable ASCII");
  require(s.restorePasswordHash.rfind("pbkdf2-sha256$", 0) == 0, "the restore password is a hash line");
  require(!s.firmwareFile.empty(), "there is always a firmware file name");
  for (const std::string& port : s.extraPorts) {
    require(!port.empty() && port.find(',') == std::string::npos, "extra ports are split at commas");
    require(QString::fromStdString(port).trimmed().toStdString() == port, "extra ports are trimmed");
  }

  // Without its key a value keeps its default; a reported key keeps it too.
  if (!r.hasAccess || mentions(r.lines, "sensor/access_password"))
    require(s.accessPassword == gDefaults.accessPassword, "access password default");
  if (!r.hasGuard || mentions(r.lines, "sensor/write_guard"))
    require(s.writeGuard == gDefaults.writeGuard, "write guard default");
  if (!r.hasRestore || mentions(r.lines, "service/restore_password"))
    require(s.restorePasswordHash == gDefaults.restorePasswordHash, "restore password default");

  // Lines are fixed texts, each said once: no value of the file, so no password, reaches them.
  std::set<std::string> seen;
  for (const std::string& line : r.lines) {
    require(gKnownLines.count(line) == 1, "a diagnostic line carries nothing from the file");
    require(seen.insert(line).second, "a malformed key is reported once");
  }
  return 0;
}
