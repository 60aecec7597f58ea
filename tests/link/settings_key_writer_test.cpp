// Setting keys of the settings file: every other line and comment of the file stays as it was, byte
// for byte whatever its line ends and encoding, QSettings reads back exactly the value written, and
// a failed write leaves the file as it was.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "link/settings_key_writer.h"
#include "support/file_size_limit.h"
#include "support/small_disk.h"

namespace orv {
namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

struct Update {
  const char* name;
  const char* before;  // nullptr: no file yet
  const char* after;
};
void PrintTo(const Update& c, std::ostream* os) { *os << c.name; }

class IniKeyUpdate : public ::testing::TestWithParam<Update> {};

TEST_P(IniKeyUpdate, KeepsEveryOtherLine) {
  QTemporaryDir dir;
  const QString path = dir.filePath("orvanta-monitor.ini");
  if (GetParam().before) writeAll(path, GetParam().before);
  ASSERT_EQ(writeIniKey(path, "service", "firmware_file", "/opt/fw.hex"), std::nullopt);
  EXPECT_EQ(readAll(path).toStdString(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniKeyUpdate,
    ::testing::Values(
        Update{"no_file", nullptr, "[service]\nfirmware_file=\"/opt/fw.hex\"\n"},
        Update{"replaced_in_place",
               "; the bench in room 4\n[sensor]\naccess_password=87654321\n\n[service]\n"
               "firmware_file=old.hex ; was\nrestore_password=abc\n",
               "; the bench in room 4\n[sensor]\naccess_password=87654321\n\n[service]\n"
               "firmware_file=\"/opt/fw.hex\"\nrestore_password=abc\n"},
        Update{"added_to_its_section",
               "[service]\nrestore_password=abc\n\n[ports]\nextra=/dev/ttyV0\n",
               "[service]\nrestore_password=abc\nfirmware_file=\"/opt/fw.hex\"\n\n[ports]\nextra=/dev/ttyV0\n"},
        Update{"section_added",
               "# mine\n[ports]\nextra=/dev/ttyV0",
               "# mine\n[ports]\nextra=/dev/ttyV0\n\n[service]\nfirmware_file=\"/opt/fw.hex\"\n"},
        Update{"commented_key_left_alone",
               "[service]\n;firmware_file=keep.hex\n",
               "[service]\n;firmware_file=keep.hex\nfirmware_file=\"/opt/fw.hex\"\n"},
        // QSettings joins the parts of a section and takes the last copy of a key.
        Update{"section_in_two_parts",
               "[service]\nrestore_password=abc\n[ports]\nextra=x\n[service]\nfirmware_file=old.hex\n",
               "[service]\nrestore_password=abc\n[ports]\nextra=x\n[service]\nfirmware_file=\"/opt/fw.hex\"\n"},
        Update{"same_key_elsewhere_untouched",
               "[other]\nfirmware_file=x\n[service]\n",
               "[other]\nfirmware_file=x\n[service]\nfirmware_file=\"/opt/fw.hex\"\n"},
        Update{"windows_line_ends",
               "[service]\r\nfirmware_file=a\r\n",
               "[service]\r\nfirmware_file=\"/opt/fw.hex\"\r\n"},
        // Made on Windows, then extended with `echo >>`: each line keeps its own end.
        Update{"windows_then_unix_line_ends",
               "[sensor]\r\naccess_password=87654321\r\n[service]\nrestore_password=abc\n[ports]\nextra=/dev/ttyV0\n",
               "[sensor]\r\naccess_password=87654321\r\n[service]\nrestore_password=abc\n"
               "firmware_file=\"/opt/fw.hex\"\n[ports]\nextra=/dev/ttyV0\n"},
        Update{"unix_then_windows_line_ends",
               "[service]\nfirmware_file=a\n[ports]\r\nextra=/dev/ttyV0\r\n",
               "[service]\nfirmware_file=\"/opt/fw.hex\"\n[ports]\r\nextra=/dev/ttyV0\r\n"},
        Update{"added_line_takes_the_end_of_the_line_before",
               "[service]\r\nrestore_password=abc\r\n[ports]\nextra=x\n",
               "[service]\r\nrestore_password=abc\r\nfirmware_file=\"/opt/fw.hex\"\r\n[ports]\nextra=x\n"},
        Update{"old_mac_line_ends",
               "[ports]\rextra=x\r[service]\rfirmware_file=a\r",
               "[ports]\rextra=x\r[service]\rfirmware_file=\"/opt/fw.hex\"\r"},
        Update{"last_line_without_end_in_the_section",
               "[service]\r\nrestore_password=abc",
               "[service]\r\nrestore_password=abc\r\nfirmware_file=\"/opt/fw.hex\"\r\n"},
        // cp1251 "; стенд 4" and a UTF-8 BOM: not UTF-8 text, kept as the bytes they are.
        Update{"cp1251_comment_kept",
               "\xEF\xBB\xBF; \xF1\xF2\xE5\xED\xE4 4\r\n[service]\r\nfirmware_file=a ; \xF1\xF2\xE0\xF0\xFB\xE9\r\n"
               "; \xEA\xEE\xED\xE5\xF6\n",
               "\xEF\xBB\xBF; \xF1\xF2\xE5\xED\xE4 4\r\n[service]\r\nfirmware_file=\"/opt/fw.hex\"\r\n"
               "; \xEA\xEE\xED\xE5\xF6\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IniKeyWriter, QSettingsReadsTheValueBack) {
  const char* const starts[] = {
      "",
      "[service]\r\nfirmware_file=old.hex\r\n[ports]\nextra=/dev/ttyV0\n",
      "; \xF1\xF2\xE5\xED\xE4\r\n[service]\nfirmware_file=a\n[ports]\nextra=/dev/ttyV0\n[service]\nfirmware_file=b",
  };
  for (const char* start : starts) {
    QTemporaryDir dir;
    const QString path = dir.filePath("s.ini");
    writeAll(path, start);
    for (const QString& value : {QStringLiteral("/home/техник/прошивки/v2, final.hex"),
                                 QStringLiteral("C:\\fw\\\"new\".hex"), QStringLiteral("a;b=c")}) {
      SCOPED_TRACE(start);
      ASSERT_EQ(writeIniKey(path, "service", "firmware_file", value), std::nullopt);
      QSettings s(path, QSettings::IniFormat);
      EXPECT_EQ(s.value("service/firmware_file").toString(), value);
      if (*start) {
        EXPECT_EQ(s.value("ports/extra").toString(), "/dev/ttyV0");
      }
    }
  }
}

TEST(IniKeyWriter, MissingFoldersAreMade) {
  QTemporaryDir dir;
  const QString path = dir.filePath("new/orvanta-monitor/orvanta-monitor.ini");
  ASSERT_EQ(writeIniKey(path, "service", "firmware_file", "/opt/fw.hex"), std::nullopt);
  EXPECT_EQ(readAll(path).toStdString(), "[service]\nfirmware_file=\"/opt/fw.hex\"\n");
}

TEST(IniKeyWriter, EachFailureHasItsKind) {
  QTemporaryDir dir;
  writeAll(dir.filePath("plain-file"), "x");
  EXPECT_EQ(writeIniKey(dir.filePath("plain-file/s.ini"), "service", "firmware_file", "x"),
            IniWriteError::FolderNotMade);
  // A folder where the file should be: there, but not a file that can be read.
  ASSERT_TRUE(QDir(dir.path()).mkdir("s.ini"));
  EXPECT_EQ(writeIniKey(dir.filePath("s.ini"), "service", "firmware_file", "x"), IniWriteError::Unreadable);
  // The folder is there, but no file can be made in it, not even by root.
  EXPECT_EQ(writeIniKey("/proc/orvanta-monitor.ini", "service", "firmware_file", "x"), IniWriteError::Unwritable);
}

TEST(IniKeyWriter, TheKeysOfOneChangeGoInOneWrite) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.ini");
  const QByteArray before = "; room 4\r\n[tank]\r\nauto_minimum_rise=20\r\n[ports]\nextra=/dev/ttyV0\n";
  writeAll(path, before);
  const std::vector<IniKey> keys{iniKey("tank/auto_minimum_rise", "35"), iniKey("tank/auto_settle_seconds", "12"),
                                 {"act", "technician", "Иванов П."}};
  const QByteArray after = "; room 4\r\n[tank]\r\nauto_minimum_rise=\"35\"\r\nauto_settle_seconds=\"12\"\r\n"
                           "[ports]\nextra=/dev/ttyV0\n\n[act]\ntechnician=\"Иванов П.\"\n";

  // Room for the first key's change but not for the rest: none of them is written.
  {
    const test::FileSizeLimit limit(rlim_t(withIniKeys(before, {keys[0]}).size()));
    ASSERT_TRUE(limit.applied());
    EXPECT_EQ(writeIniKeys(path, keys), IniWriteError::Unwritable);
  }
  EXPECT_EQ(readAll(path), before);

  ASSERT_EQ(writeIniKeys(path, keys), std::nullopt);
  EXPECT_EQ(readAll(path).toStdString(), after.toStdString());
  EXPECT_EQ(withIniKeys(before, keys), after);
}

TEST(IniKeyWriter, AFullDiskLeavesTheFileAsItWas) {
  test::SmallDisk disk(16);
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const QString path = disk.filePath("orvanta-monitor.ini");
  QByteArray before = "; the bench in room 4\n[sensor]\naccess_password=87654321\n[ui]\nlanguage=\"ru\"\n[ports]\n";
  while (before.size() < 6000) before += "; a technician's note about the line and its adapters\n";
  writeAll(path, before);
  disk.fill();

  EXPECT_EQ(writeIniKey(path, "ui", "language", "en"), IniWriteError::DiskFull);
  EXPECT_EQ(readAll(path), before);
  EXPECT_TRUE(iniWriteErrorText(IniWriteError::DiskFull, path).contains(path));
  // Setting the value the file already holds writes nothing, so it cannot fail for want of room.
  EXPECT_EQ(writeIniKey(path, "ui", "language", "ru"), std::nullopt);
  EXPECT_EQ(readAll(path), before);
}

}  // namespace
}  // namespace orv
