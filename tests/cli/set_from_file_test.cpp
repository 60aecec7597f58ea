// set --from FILE: a settings file as the window saves it, written to a simulated sensor of every
// family, and the files that must not be written.

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

#include <sys/stat.h>

#include "cli_run.h"
#include "protocol/bytes.h"
#include "protocol/pages.h"

namespace orv {
namespace {

// Fixture for set --from: it writes settings files into the test's folder and records the frames
// of a plain settings run as the baseline.
class SetFromFile : public CliTest {
 protected:
  // Every call writes the same sensor.json, truncating it, so a later call replaces the earlier
  // file. A failed open is only recorded by EXPECT and the path is still returned.
  QString settingsFile(const char* json) {
    const QString path = tempPath("sensor.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    return path;
  }

  // What `settings` sends (the search and the read); a refused set must send no more. The log
  // starts empty after it.
  std::vector<Bytes> readOnlyFrames() {
    // The log is cleared before the run so the returned frames are only those of settings, and
    // cleared after it so a following refused command can compare its log with them directly.
    sim().clearLog();
    EXPECT_EQ(runOnSim({"settings"}).exitCode, 0);
    const auto frames = sim().framesReceived();
    sim().clearLog();
    return frames;
  }
};

// json is the file as the window saves it: the family in capitals, long key names such as maximum
// and minimum, and Russian labels for choices. readBack uses the program's short keys and English
// words.
struct FileCase {
  const char* name;
  SimFamily family;
  const char* json;
  QJsonObject readBack;  // what `settings` shows afterwards
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class SetFromEveryFamily : public SetFromFile, public ::testing::WithParamInterface<FileCase> {};

TEST_P(SetFromEveryFamily, WritesTheFileAndReadsItBack) {
  const FileCase& c = GetParam();
  startSim(c.family);
  const QString path = settingsFile(c.json);

  const CliRun r = runOnSim({"set", "--from", path});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject again = runOnSim({"settings"}).first();
  for (auto it = c.readBack.begin(); it != c.readBack.end(); ++it)
    EXPECT_EQ(again[it.key()], it.value()) << it.key().toStdString();
}

// Labels map to settings words: Отключена to off, Минимальная to low, Максимальная to high,
// Бинарная to binary. readBack lists only the keys checked, so fields such as the digital speed
// are written but not compared.
const FileCase kFiles[] = {
    {"digital", SimFamily::Digital,
     R"({"family":"DIGITAL","fields":{"address":9,"maximum":4000,"minimum":100,"generation":"Бинарная",
         "interval":5,"filter":"Отключена","speed":19200}})",
     {{"address", 9}, {"max", 4000}, {"min", 100}, {"generation", "binary"}, {"interval", 5}, {"filter", "off"}}},
    {"addressed", SimFamily::Addressed,
     R"({"family":"ADDRESSED","fields":{"address":7,"range":1023,"thermal":false,"frequency":true,
         "self_generation":false,"filter":"Минимальная"}})",
     {{"address", 7}, {"range", 1023}, {"thermal", false}, {"frequency", true}, {"filter", "low"}}},
    {"analog_volts", SimFamily::Analog,
     R"({"family":"ANALOG","fields":{"output":"Аналоговый","maximum":16,"minimum":4,"pull_up":false,
         "filter":"Максимальная"}})",
     {{"output", "analog"}, {"max", 16}, {"min", 4}, {"filter", "high"}}},
    {"analog_hertz", SimFamily::Analog,
     R"({"family":"ANALOG","fields":{"output":"Частотный","maximum":1500,"minimum":40,"pull_up":true,
         "filter":"Средняя"}})",
     {{"output", "frequency"}, {"max", 1500}, {"min", 40}, {"pull_up", true}}},
};

INSTANTIATE_TEST_SUITE_P(Cli, SetFromEveryFamily, ::testing::ValuesIn(kFiles),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Keys on the command line replace the file's.
TEST_F(SetFromFile, CommandLineKeysWinOverTheFile) {
  startSim(SimFamily::Digital);
  const QString path = settingsFile(
      R"({"family":"DIGITAL","fields":{"address":9,"maximum":4000,"minimum":100,"generation":"Нет",
          "interval":5,"filter":"Средняя","speed":19200}})");
  // The file says address 9 and min 100; the command line overrides both, and max 4000 still comes
  // from the file.
  const CliRun r = runOnSim({"set", "--from", path, "address=11", "min=200"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(r.first()["address"].toInt(), 11);
  EXPECT_EQ(r.first()["min"].toInt(), 200);
  EXPECT_EQ(r.first()["max"].toInt(), 4000);
}

// The volts of a file saved from this very sensor (0.5 as the window showed 102 counts) write
// nothing new; a tenth that differs cannot be written and is refused.
TEST_F(SetFromFile, AnalogTenthsAreKeptWhenUnchangedAndRefusedOtherwise) {
  startSim(SimFamily::Analog);
  constexpr std::uint16_t kHalfVolt = 102;
  // The filter byte at absolute offset 8 is read from the current page so the rebuilt page keeps
  // the sensor's own filter.
  const std::uint8_t filter = sim().page(2)[8 - kPageDataAt];
  const Page limits = analogPageBytes(
      analogSettingsBody(filter, emptyFullBytes(1000, 50000), 10, kHalfVolt, 4095, 30, 2000));
  // The same bytes go into pages 2 and 3; the minimum is stored as 102 counts, which settings must
  // show as 0.5.
  sim().setPage(2, limits);
  sim().setPage(3, limits);
  sim().setCounter(10000);
  const QJsonObject held = runOnSim({"settings"}).first();
  ASSERT_EQ(held["min"].toDouble(), 0.5);
  // The file is built from the values settings just printed, with QString::arg(double) writing 0.5
  // as "0.5", so its limits match what the sensor holds and only the filter differs.
  const QString same = settingsFile(
      QStringLiteral(R"({"family":"ANALOG","fields":{"output":"Аналоговый","maximum":%1,"minimum":%2,
                         "pull_up":false,"filter":"Отключена"}})")
          .arg(held["max"].toDouble())
          .arg(held["min"].toDouble())
          .toUtf8()
          .constData());
  const CliRun kept = runOnSim({"set", "--from", same});
  ASSERT_EQ(kept.exitCode, 0) << kept.err.toStdString();
  EXPECT_EQ(kept.first()["filter"].toString(), "off");
  EXPECT_EQ(kept.first()["max"], held["max"]);
  // The 2-byte little-endian count at offset 20 is still 102, so the unchanged 0.5 was not
  // re-encoded into a different count.
  EXPECT_EQ(*readLE(sim().page(2), 20 - kPageDataAt, 2), std::uint32_t{kHalfVolt});  // the stored count

  // The baseline is taken after the successful write. A file asking for max 12.5 must then exit 2
  // with the integer span 5 to 20 and send nothing beyond a settings read.
  const auto readOnly = readOnlyFrames();
  const CliRun refused = runOnSim({"set", "--from", settingsFile(R"({"family":"ANALOG","fields":{
      "output":"Аналоговый","maximum":12.5,"minimum":0.5,"pull_up":false,"filter":"Средняя"}})")});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_TRUE(refused.first()["error"].toString().contains("max=12.5: нужно целое от 5 до 20 для аналогового датчика"))
      << refused.first()["error"].toString().toStdString();
  EXPECT_EQ(sim().framesReceived(), readOnly);
}

// says is a fragment the refusal's error text must contain.
struct BadFile {
  const char* name;
  SimFamily family;
  const char* json;
  const char* says;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class SetFromBadFile : public SetFromFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(SetFromBadFile, ExitsTwoAndWritesNothing) {
  const BadFile& c = GetParam();
  startSim(c.family);
  const auto readOnly = readOnlyFrames();
  const QString path = settingsFile(c.json);
  const CliRun r = runOnSim({"set", "--from", path});
  EXPECT_EQ(r.exitCode, 2);
  const QString error = r.first()["error"].toString();
  EXPECT_TRUE(error.contains(QString::fromUtf8(c.says))) << error.toStdString();
  EXPECT_EQ(sim().framesReceived(), readOnly);
}

// The three cases are a file for another family, a field outside the digital span (quoted under
// its Russian label), and text that is not JSON at all.
const BadFile kBadFiles[] = {
    {"other_family", SimFamily::Digital,
     R"({"family":"ANALOG","fields":{"output":"Частотный","maximum":1500,"minimum":40,"pull_up":true,
         "filter":"Средняя"}})",
     "Файл для аналогового датчика, а подключен цифровой"},
    {"out_of_range", SimFamily::Digital,
     R"({"family":"DIGITAL","fields":{"address":9,"maximum":5000,"minimum":100,"generation":"Нет",
         "interval":5,"filter":"Средняя","speed":19200}})",
     "Поле «Максимальное показание»: «5000»: нужно целое от 1 до 4095 для цифрового датчика"},
    {"not_a_settings_file", SimFamily::Analog, "table 1\n", "не является файлом настроек"},
};

INSTANTIATE_TEST_SUITE_P(Cli, SetFromBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Refused before any byte goes out: a file that is not there, and one that never ends (a
// device has no size to ask; read whole, it would take all memory).
TEST_F(SetFromFile, UnreadableOrEndlessFileIsRefusedBeforeAnyByte) {
  // Unlike a bad file, these paths fail before the search, so the simulator must receive no frames
  // at all, not even a read.
  startSim(SimFamily::Digital);
  // A FIFO nobody writes to would block the open for good.
  const QString fifo = tempPath("quiet.fifo");
  // ASSERT stops the test if the FIFO cannot be made, so the loop never runs on a missing path
  // that would be refused for a different reason.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {tempPath("no-such.json"), QStringLiteral("/dev/zero"), fifo}) {
    SCOPED_TRACE(path.toStdString());
    const CliRun r = runOnSim({"set", "--from", path});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_FALSE(r.first()["error"].toString().isEmpty());
  }
  EXPECT_TRUE(sim().framesReceived().empty());
}

}  // namespace
}  // namespace orv
