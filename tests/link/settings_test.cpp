// The settings file and the restore password hash.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace orv {
namespace {

using Guard = std::array<std::uint8_t, 3>;
// The write guard that loadSettings is expected to give when the file sets none; the defaults test
// compares against it.
const Guard kDefaultGuard{0x5A, 0xA5, 0x3C};

// Each load writes its text to a fresh numbered file inside the fixture's temporary folder, so no
// two loads in one test read the same path.
class SettingsFileTest : public ::testing::Test {
 protected:
  // Loads the settings from a new file with exactly this text (a new name each time: the INI
  // reader caches files by name and may not see a rewrite within the same second).
  Settings load(const std::string& iniText) {
    const QString path = dir.filePath(QString("settings-%1.ini").arg(++files));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(iniText));
    // Closing flushes the written bytes to disk before QSettings opens the same path.
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    return loadSettings(settings);
  }

  QTemporaryDir dir;
  // Counts the files made so far; the pre-increment names the first file settings-1.ini.
  int files = 0;
};

// An absent file is not an error: every field takes its default, problems stays empty, and the
// default restore hash verifies against "31415926".
TEST_F(SettingsFileTest, MissingFileGivesTheDefaultsSilently) {
  QSettings absent(dir.filePath("none.ini"), QSettings::IniFormat);
  const Settings s = loadSettings(absent);
  EXPECT_EQ(s.accessPassword, "12345678");
  EXPECT_EQ(s.writeGuard, kDefaultGuard);
  EXPECT_TRUE(checkRestorePassword("31415926", s.restorePasswordHash));
  EXPECT_TRUE(s.extraPorts.empty());
  EXPECT_TRUE(s.scanSystemPorts);
  EXPECT_EQ(s.autoMinimumRise, 20);
  EXPECT_EQ(s.autoSettleSeconds, 5);
  EXPECT_TRUE(s.problems.empty());
}

TEST_F(SettingsFileTest, WellFormedValuesAreTaken) {
  const std::string restore = hashRestorePassword("r3st0re");
  // The access password is quoted so its comma and '#' reach the loader as one value; 600 is
  // accepted for auto_settle_seconds, while 601 is rejected in the malformed cases below.
  const Settings s = load(
      "[sensor]\n"
      "access_password=\"ab,dEF#!\"\n"
      "write_guard=0102fe\n"
      "[service]\n"
      "restore_password=" + restore + "\n"
      "firmware_file=/opt/fw/sensor.bin\n"
      "[tank]\n"
      "auto_minimum_rise=35\n"
      "auto_settle_seconds=600\n");
  EXPECT_EQ(s.accessPassword, "ab,dEF#!");
  EXPECT_EQ(s.autoMinimumRise, 35);
  EXPECT_EQ(s.autoSettleSeconds, 600);
  // Two hex digits make one byte, in order: "0102fe" gives 0x01, 0x02, 0xFE.
  EXPECT_EQ(s.writeGuard, (Guard{0x01, 0x02, 0xFE}));
  EXPECT_EQ(s.restorePasswordHash, restore);
  EXPECT_EQ(s.firmwareFile, "/opt/fw/sensor.bin");
  EXPECT_TRUE(s.problems.empty());
}

TEST_F(SettingsFileTest, AccessPasswordWithAnUnquotedCommaStaysWhole) {
  // The INI reader turns an unquoted comma into a list; the password is still the text of the file.
  EXPECT_EQ(load("[sensor]\naccess_password=1234,678\n").accessPassword, "1234,678");
}

TEST_F(SettingsFileTest, WriteGuardIsSixHexDigitsInEitherCase) {
  struct Case {
    const char* text;
    Guard guard;
  };
  // Upper, lower and mixed case digits all parse the same way, and zero and all-ones bytes are
  // accepted.
  const Case cases[] = {
      {"5AA53C", {0x5A, 0xA5, 0x3C}},
      {"a5b6c7", {0xA5, 0xB6, 0xC7}},
      {"000000", {0x00, 0x00, 0x00}},
      {"FFffFF", {0xFF, 0xFF, 0xFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(load(std::string("[sensor]\nwrite_guard=") + c.text + "\n").writeGuard, c.guard);
  }
}

TEST_F(SettingsFileTest, MalformedValueFallsBackAsOneProblemThatKeepsPasswordsSecret) {
  struct Case {
    const char* section;
    const char* key;
    std::string text;
    bool secret;
  };
  const std::string goodHash = hashRestorePassword("31415926");
  // Keeps goodHash from its second '$' on, i.e. the salt and key fields: "scheme$N$S$K" gives
  // "$S$K". The cases below can then swap only the scheme or the iteration count while keeping a
  // real salt and key.
  const std::string hashTail = goodHash.substr(goodHash.find('$', goodHash.find('$') + 1));
  const Case cases[] = {
      {"sensor", "access_password", "seven77", true},
      {"sensor", "access_password", "nine99999", true},
      {"sensor", "access_password", "1234567\xD0\xAF", true},  // 8 characters, one not ASCII
      {"sensor", "access_password", "1234\t678", true},
      {"sensor", "write_guard", "5AA53", false},
      {"sensor", "write_guard", "5AA53G", false},
      {"sensor", "write_guard", "5AA53C00", false},
      {"sensor", "write_guard", "0x5AA5", false},
      {"service", "restore_password", "27182818", true},  // a bare password instead of its hash
      {"service", "restore_password", "pbkdf2-sha256$0" + hashTail, true},
      {"service", "restore_password", "pbkdf2-sha1$50000" + hashTail, true},
      {"tank", "auto_minimum_rise", "0", false},
      {"tank", "auto_minimum_rise", "1000000", false},
      {"tank", "auto_minimum_rise", "2.5", false},
      {"tank", "auto_settle_seconds", "-1", false},
      {"tank", "auto_settle_seconds", "601", false},
      {"tank", "auto_settle_seconds", "five", false},
      {"ui", "language", "de", false},
  };
  // An empty file gives the defaults each malformed value must fall back to.
  const Settings defaults = load("");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.text);
    // The value is quoted so the INI reader passes commas and tabs through as one string; only the
    // bad key is present.
    const Settings s = load(std::string("[") + c.section + "]\n" + c.key + "=\"" + c.text + "\"\n");
    EXPECT_EQ(s.accessPassword, defaults.accessPassword);
    EXPECT_EQ(s.writeGuard, defaults.writeGuard);
    EXPECT_EQ(s.restorePasswordHash, defaults.restorePasswordHash);
    EXPECT_EQ(s.autoMinimumRise, defaults.autoMinimumRise);
    EXPECT_EQ(s.autoSettleSeconds, defaults.autoSettleSeconds);
    // Exactly one problem is recorded, named "section/key", and its printed line must contain that
    // name.
    ASSERT_EQ(s.problems.size(), 1u);
    EXPECT_EQ(s.problems[0].key, std::string(c.section) + "/" + c.key);
    const std::string line = settingsProblemLine(s.problems[0]);
    EXPECT_NE(line.find(s.problems[0].key), std::string::npos) << line;
    // For passwords and hashes, the printed problem line must not contain the rejected text
    // itself.
    if (c.secret) {
      EXPECT_EQ(line.find(c.text), std::string::npos) << line;
    }
  }
}

TEST_F(SettingsFileTest, ExtraPortsAreSplitAtCommas) {
  struct Case {
    const char* text;
    std::vector<std::string> ports;
  };
  // Values are split at commas, the spaces around each piece are trimmed and empty pieces are
  // dropped; a quoted value is still split by the loader, and an empty value gives no ports.
  const Case cases[] = {
      {"/dev/ttyUSB3", {"/dev/ttyUSB3"}},
      {"/tmp/ttyV0, /dev/pts/7 ,,COM7", {"/tmp/ttyV0", "/dev/pts/7", "COM7"}},
      {"\"/tmp/a,/tmp/b\"", {"/tmp/a", "/tmp/b"}},  // quoted: one string for the INI reader
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(load(std::string("[ports]\nextra=") + c.text + "\n").extraPorts, c.ports);
  }
}

TEST_F(SettingsFileTest, UserFileIsTheIniUnderTheMonitorsName) {
  // Points the user-scope INI location at the temporary folder; loadUserSettings must then read
  // orvanta-monitor/orvanta-monitor.ini beneath it.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  ASSERT_TRUE(QDir(dir.path()).mkpath("orvanta-monitor"));
  QFile file(dir.filePath("orvanta-monitor/orvanta-monitor.ini"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[sensor]\nwrite_guard=010203\n");
  file.close();
  EXPECT_EQ(loadUserSettings().writeGuard, (Guard{0x01, 0x02, 0x03}));
}

TEST_F(SettingsFileTest, DefaultFirmwareFileLiesBesideTheExecutable) {
  std::unique_ptr<QCoreApplication> app;
  if (QCoreApplication::instance() == nullptr) {
    // Without an application there is no executable's folder: the path is relative.
    EXPECT_EQ(load("").firmwareFile, "firmware/sensor.hex");
    // QCoreApplication keeps references to argc and argv, so they are static and outlive the
    // application object.
    static int argc = 1;
    static char arg0[] = "tests_link";
    static char* argv[] = {arg0, nullptr};
    app = std::make_unique<QCoreApplication>(argc, argv);
  }
  // Once an application exists, the default firmware path is firmware/sensor.hex inside
  // applicationDirPath.
  EXPECT_EQ(load("").firmwareFile,
            QDir(QCoreApplication::applicationDirPath()).filePath("firmware/sensor.hex").toStdString());
}

TEST(RestorePassword, OnlyTheExactPasswordMatches) {
  const std::string line = hashRestorePassword("Pa55word");
  struct Case {
    const char* typed;
    bool matches;
  };
  // Only the exact text matches: added spaces, a change of letter case or an empty string all
  // fail.
  const Case cases[] = {
      {"Pa55word", true}, {"Pa55word ", false}, {" Pa55word", false},
      {"pa55word", false}, {"PA55WORD", false}, {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(checkRestorePassword(c.typed, line), c.matches);
  }
}

// Lines made before the derivation moved to libcrypto, and PBKDF2-HMAC-SHA256 test vectors
// (RFC 7914 section 11, cut to 32 bytes) in the same line format, keep verifying.
TEST(RestorePassword, LinesOfTheSameFormatStillVerify) {
  struct Case {
    const char* typed;
    const char* line;
  };
  // Each line has four '$'-separated fields: the scheme, the iteration count, the hex salt and the
  // hex key. The iteration counts here range from 1 to 80000.
  const Case cases[] = {
      {"31415926", "pbkdf2-sha256$50000$6f7276616e74612d6d6f6e69746f722e$"
                   "f3f3deadb2f0fdb84cb1de6b0a6b9756adc4f97e5156282b07fe652e73603790"},
      {"31415926", "pbkdf2-sha256$1$6f7276616e74612d6d6f6e69746f722e$"
                   "b57b332dae67b48e34bfa35af6f1e1187bf9f089e27e2daa6d160e89f43ef23a"},
      {"passwd", "pbkdf2-sha256$1$73616c74$55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"},
      {"Password", "pbkdf2-sha256$80000$4e61436c$4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(checkRestorePassword(c.typed, c.line));
    // Appending one character to the typed password must make the same line fail.
    EXPECT_FALSE(checkRestorePassword(std::string(c.typed) + "0", c.line));
  }
}

TEST(RestorePassword, EachHashHasItsOwnSalt) {
  const std::string first = hashRestorePassword("31415926");
  const std::string second = hashRestorePassword("31415926");
  // Two hashes of the same password differ, so each call draws its own salt, yet both lines still
  // verify.
  EXPECT_NE(first, second);
  EXPECT_TRUE(checkRestorePassword("31415926", first));
  EXPECT_TRUE(checkRestorePassword("31415926", second));
}

TEST(RestorePassword, MalformedLineNeverMatches) {
  const std::string good = hashRestorePassword("31415926");
  // The key is the hex text after the last '$'; prefix keeps everything up to and including that
  // '$'.
  const std::size_t keyStart = good.rfind('$') + 1;
  const std::string prefix = good.substr(0, keyStart);
  const std::string key = good.substr(keyStart);
  // "pbkdf2-sha256" is 13 characters, so substr(13) keeps everything from the first '$', and
  // find('$', 14) finds the '$' after the iteration count. The last two cases therefore replace
  // only the count, with -1 and with a number larger than 32 bits can hold.
  const std::string cases[] = {
      "",
      "31415926",
      prefix,                                   // no key
      good.substr(0, good.size() - 2),          // key one byte short
      good + "00",                              // key one byte long
      good.substr(0, good.size() - 1),          // odd number of hex digits
      prefix + "zz" + key.substr(2),            // not hex
      good + "$",                               // a fifth field
      "PBKDF2-SHA256" + good.substr(13),        // scheme in another case
      "pbkdf2-sha256$-1" + good.substr(good.find('$', 14)),
      "pbkdf2-sha256$99999999999" + good.substr(good.find('$', 14)),
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(checkRestorePassword("31415926", line));
  }
}

}  // namespace
}  // namespace orv
