// Setting the firmware file key: every other line and comment of the file stays as it was, and
// QSettings reads back exactly the value written.

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "link/settings_key_writer.h"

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
        Update{"same_key_elsewhere_untouched",
               "[other]\nfirmware_file=x\n[service]\n",
               "[other]\nfirmware_file=x\n[service]\nfirmware_file=\"/opt/fw.hex\"\n"},
        Update{"windows_line_ends",
               "[service]\r\nfirmware_file=a\r\n",
               "[service]\r\nfirmware_file=\"/opt/fw.hex\"\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(IniKeyWriter, QSettingsReadsTheValueBack) {
  QTemporaryDir dir;
  const QString path = dir.filePath("s.ini");
  for (const QString& value : {QStringLiteral("/home/техник/прошивки/v2, final.hex"),
                               QStringLiteral("C:\\fw\\\"new\".hex"), QStringLiteral("a;b=c")}) {
    ASSERT_EQ(writeIniKey(path, "service", "firmware_file", value), std::nullopt);
    QSettings s(path, QSettings::IniFormat);
    EXPECT_EQ(s.value("service/firmware_file").toString(), value);
  }
}

TEST(IniKeyWriter, UnwritableFolderIsTold) {
  EXPECT_TRUE(writeIniKey("/nonexistent-folder/s.ini", "service", "firmware_file", "x").has_value());
}

}  // namespace
}  // namespace orv
