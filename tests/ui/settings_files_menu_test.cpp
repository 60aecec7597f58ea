// The "Настройка" menu's files on the wired program: the firmware file chosen and kept in the
// settings file, and the sensor settings saved and loaded with a simulated sensor connected.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/monitor.h"
#include "link/diagnostics.h"
#include "settings/settings.h"
#include "support/small_disk.h"
#include "other_language.h"
#include "support/sim_fixture.h"
#include "ui/auto_recording.h"
#include "ui/firmware_choice.h"
#include "ui/form_model.h"
#include "ui_fixture.h"

namespace orv::test {
namespace {

// Runs the real Monitor against a settings file in a temporary folder, with its message box and
// file dialog replaced by lambdas that record the text and return chosen_; each test sets chosen_,
// triggers a menu action found by object name, then checks messages_ and the files on disk. Tests
// that need a sensor start a simulator, make its port the monitor's only port, click the find
// button and wait until the first status read has filled the form. kFastPauses is the second
// constructor argument of each Monitor made here, and kWaitMs bounds each wait at ten seconds.
constexpr double kFastPauses = 0.02;
constexpr int kWaitMs = 10000;

// An ASSERT in a void helper returns only from the helper, so the calling test goes on even when
// the file could not be opened.
void writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

QByteArray readFile(const QString& path) {
  QFile f(path);
  // A missing or unreadable file reads as an empty array, which the tests compare against the
  // expected contents.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SettingsFilesMenu : public ::testing::Test {
 protected:
  void SetUp() override { ensureApplication(); }
  // The monitor is destroyed before the simulator it was connected to.
  void TearDown() override {
    monitor_.reset();
    sim_.reset();
  }

  // The default port path does not exist and system ports are not scanned, so a monitor started
  // without a simulator never connects; each call replaces, and so destroys, any earlier monitor.
  Monitor& start(std::string port = "/nonexistent/ttyNONE") {
    Settings settings;
    settings.extraPorts = {port};
    settings.scanSystemPorts = false;
    monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
    // Messages are recorded instead of shown, so no box blocks the test and messages_ holds the
    // texts in the order they were told.
    monitor_->setMessage([this](QWidget*, const QString&, const QString& text) { messages_ << text; });
    monitor_->setFileDialog([this](QWidget*, const TankFileRequest&) { return chosen_; });
    // The ini inside dir_ does not exist until the monitor writes it.
    monitor_->setSettingsFile(dir_.filePath("orvanta-monitor.ini"));
    monitor_->window().show();
    return *monitor_;
  }

  void trigger(const char* action) {
    auto* a = monitor_->window().findChild<QAction*>(action);
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }

  // The two waits run in order: first the connection, then the filled form, each for up to
  // kWaitMs.
  void connectTo(SimFamily family) {
    sim_ = startSimulator(family);
    start(sim_->portPath());
    QTest::mouseClick(monitor_->window().findButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().connected.load(); }, kWaitMs));
    // The first status read has filled the form.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor_->state().formFilled.load(); }, kWaitMs));
  }

  // Counts every frame the simulator has received so far whose first byte is 0x31 and third byte
  // 0x22; the size check keeps f[2] in range. Tests compare counts taken before and after an
  // action, not absolute numbers.
  std::size_t pageWritesSeen() const {
    std::size_t n = 0;
    for (const Bytes& f : sim_->framesReceived())
      if (f.size() > 2 && f[0] == 0x31 && f[2] == 0x22) ++n;
    return n;
  }

  QTemporaryDir dir_;
  QString chosen_;
  QStringList messages_;
  std::unique_ptr<SensorSimulator> sim_;
  std::unique_ptr<Monitor> monitor_;
};

TEST(FirmwareChoiceCrc, StandardCheckValue) {
  const QByteArray digits("123456789");
  // The nine ASCII digits are the well-known CRC-32 check input with result 0xCBF43926, and an
  // empty range must give 0.
  EXPECT_EQ(crc32Of({reinterpret_cast<const std::uint8_t*>(digits.data()), 9}), 0xCBF43926u);
  EXPECT_EQ(crc32Of({}), 0u);
}

TEST_F(SettingsFilesMenu, UsableFirmwareIsToldAndKeptBesideTheOtherKeys) {
  Monitor& m = start();
  const QString ini = dir_.filePath("orvanta-monitor.ini");
  // The ini starts with a comment and another section, to show the new [service] key is appended
  // after them and nothing already there is rewritten.
  writeFile(ini, "; bench 4\n[sensor]\naccess_password=87654321\n");
  chosen_ = dir_.filePath("fw.bin");
  writeFile(chosen_, "123456789");

  trigger("actionFirmwareFile");
  // The 9 bytes of fw.bin are placed from 0x8A00, so the last address is 0x8A00 + 9 − 1 = 0x8A08,
  // shown as an inclusive range.
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0].toStdString(),
            "Файл прошивки: fw.bin\nБайт программы: 9\nАдреса: 0x8A00–0x8A08\nCRC-32: 0xCBF43926");
  EXPECT_EQ(m.settings().firmwareFile, chosen_.toStdString());
  // The comment and sensor section stay as written, a blank line follows, then the new section
  // with the path in quotes.
  EXPECT_EQ(readFile(ini).toStdString(), "; bench 4\n[sensor]\naccess_password=87654321\n\n[service]\n"
                                         "firmware_file=\"" + chosen_.toStdString() + "\"\n");

  // How the check's message looks in the program's box.
  QMessageBox box(QMessageBox::Information, "Файл прошивки", messages_[0]);
  // adjustSize lays the box out at its natural size, since it is grabbed without ever being shown.
  box.adjustSize();
  const QString folder = qEnvironmentVariable("ORVANTA_SCREENSHOTS", QStringLiteral("build/screenshots"));
  ASSERT_TRUE(QDir().mkpath(folder));
  // Saved beside the window pictures for a look by eye; no pixel of it is checked.
  EXPECT_TRUE(box.grab().save(QDir(folder).filePath("firmware_choice.png")));
}

struct BadFirmware {
  const char* name;
  QByteArray content;  // empty: no file at all
  const char* message;
};
// Makes gtest print only the case's name, not the bytes of its content.
void PrintTo(const BadFirmware& c, std::ostream* os) { *os << c.name; }

class FirmwareRefusal : public SettingsFilesMenu, public ::testing::WithParamInterface<BadFirmware> {};

TEST_P(FirmwareRefusal, ReasonIsToldAndNothingIsKept) {
  Monitor& m = start();
  const std::string before = m.settings().firmwareFile;
  chosen_ = dir_.filePath(GetParam().name);
  // An empty content leaves the file absent, which gives the "not found" case.
  if (!GetParam().content.isEmpty()) writeFile(chosen_, GetParam().content);

  trigger("actionFirmwareFile");
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], QStringLiteral("Файл %1 не подходит: %2").arg(GetParam().name, GetParam().message));
  EXPECT_EQ(m.settings().firmwareFile, before);
  // No settings file appears, so a refused firmware is never written into the settings.
  EXPECT_FALSE(QFile::exists(dir_.filePath("orvanta-monitor.ini")));

  // In another language no Russian is left, the reason included.
  messages_.clear();
  {
    // The OtherLanguage object lives only for this block, around the second trigger of the same
    // refused file.
    const OtherLanguage other;
    trigger("actionFirmwareFile");
  }
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_FALSE(hasCyrillic(messages_[0])) << messages_[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, FirmwareRefusal,
                         ::testing::Values(BadFirmware{"missing.hex", {}, "файл не найден"},
                                           BadFirmware{"bad_sum.hex", ":048A000001020304FF\n:00000001FF\n",
                                                       "неверная контрольная сумма записи (строка 1)"},
                                           BadFirmware{"too_long.bin", QByteArray(5377, '\x01'),
                                                       "программа длиннее 5376 байт"},
                                           BadFirmware{"low.hex", ":0400000001020304F2\n:00000001FF\n",
                                                       "данные вне области 0x8A00..0x9EFF (строка 1)"}),
                         [](const auto& row) {
                           std::string name = row.param.name;
                           // gtest parameter names allow only letters, digits and underscores, so
                           // missing.hex becomes missing_hex.
                           std::replace(name.begin(), name.end(), '.', '_');
                           return name;
                         });

// A new user has no settings folder yet: it is made, and a folder that cannot be made is told in
// Russian, the choice itself still taken for this run.
TEST_F(SettingsFilesMenu, FirstChoiceMakesTheSettingsFolder) {
  start();
  // Neither folder level under dir_ exists yet; the first save must create both.
  const QString ini = dir_.filePath("config/orvanta-monitor/orvanta-monitor.ini");
  monitor_->setSettingsFile(ini);
  chosen_ = dir_.filePath("fw.bin");
  writeFile(chosen_, "123456789");

  trigger("actionFirmwareFile");
  ASSERT_EQ(messages_.size(), 1);
  // No "not saved" note is appended, so creating the folders succeeded.
  EXPECT_FALSE(messages_[0].contains("не сохранён")) << messages_[0].toStdString();
  EXPECT_EQ(readFile(ini).toStdString(), "[service]\nfirmware_file=\"" + chosen_.toStdString() + "\"\n");
}

TEST_F(SettingsFilesMenu, SettingsFolderThatCannotBeMadeIsToldInRussian) {
  Monitor& m = start();
  // A plain file named config stands where the folder must go, so creating config/orvanta-monitor
  // fails.
  writeFile(dir_.filePath("config"), "a file where the folder should be");
  monitor_->setSettingsFile(dir_.filePath("config/orvanta-monitor/orvanta-monitor.ini"));
  chosen_ = dir_.filePath("fw.bin");
  writeFile(chosen_, "123456789");

  trigger("actionFirmwareFile");
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].endsWith("\n\nВыбор не сохранён в файле настроек: не удалось создать папку " +
                                    dir_.filePath("config/orvanta-monitor")))
      << messages_[0].toStdString();
  // The choice still holds for this run although it could not be stored.
  EXPECT_EQ(m.settings().firmwareFile, chosen_.toStdString());
}

// The settings file once emptied on a full disk, and the next start ran with the default passwords.
TEST_F(SettingsFilesMenu, ChoicesOnAFullDiskKeepTheSettingsFileAndAreTold) {
  struct Case {
    const char* action;
    const char* told;
  };
  const Case cases[] = {
      {"actionFirmwareFile", "Выбор не сохранён в файле настроек: диск заполнен"},
      {"actionAutoRecordParameters", "Параметры действуют, но не сохранены в файле настроек: диск заполнен"},
  };
  SmallDisk disk(16);
  // The test is skipped, not failed, where the environment does not allow mounting the small disk.
  if (!disk.mounted()) GTEST_SKIP() << "mounting a small tmpfs is not permitted here";
  const QString ini = disk.filePath("orvanta-monitor.ini");
  QByteArray before = "; bench 4\n[sensor]\naccess_password=87654321\nwrite_guard=0102FE\n";
  while (before.size() < 6000) before += "; a technician's note about the line and its adapters\n";
  // The file is written while space remains, then fill takes the rest, so the actions below meet a
  // full disk.
  writeFile(ini, before);
  disk.fill();
  chosen_ = dir_.filePath("fw.bin");
  writeFile(chosen_, "123456789");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Each case starts a fresh monitor on the same file; the auto-record dialog is answered with
    // fixed values so that action needs no user.
    start();
    monitor_->setSettingsFile(ini);
    monitor_->setAutoRecordDialog([](QWidget*, const AutoRecordRule&) { return AutoRecordRule{35, std::chrono::seconds(12)}; });
    trigger(c.action);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(QString::fromUtf8(c.told))) << messages_[0].toStdString();
    // Compared byte for byte: the earlier content, comments and passwords included, must survive
    // the failed write.
    EXPECT_EQ(readFile(ini), before);
    messages_.clear();
  }
}

TEST_F(SettingsFilesMenu, MalformedSettingsAreToldOnceAfterTheWindowIsShownWithoutTheirValues) {
  const QString ini = dir_.filePath("orvanta-monitor.ini");
  writeFile(ini, "[sensor]\naccess_password=seven77\nwrite_guard=zz\n[tank]\nauto_settle_seconds=601\n");
  QSettings file(ini, QSettings::IniFormat);
  Settings settings = loadSettings(file);
  settings.scanSystemPorts = false;
  // Each of the three keys written above carries a value loadSettings records as a problem.
  ASSERT_EQ(settings.problems.size(), 3u);
  monitor_ = std::make_unique<Monitor>(settings, kFastPauses);
  monitor_->setSettingsFile(ini);
  QStringList titles;
  monitor_->setMessage([&](QWidget* parent, const QString& title, const QString& text) {
    // Checked inside the callback: the message must be parented to a visible window, so it may
    // only be told after show.
    EXPECT_TRUE(parent != nullptr && parent->isVisible()) << "told over the shown window";
    titles << title;
    messages_ << text;
  });
  monitor_->window().show();

  DiagnosticCapture diagnostics;
  monitor_->tellSettingsProblems();
  // Called twice on purpose; together they may give only one message and one diagnostic line per
  // key.
  monitor_->tellSettingsProblems();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(titles, QStringList{"Файл настроек"});
  const std::vector<std::string> lines = diagnostics.lines();
  for (const char* key : {"sensor/access_password", "sensor/write_guard", "tank/auto_settle_seconds"}) {
    EXPECT_TRUE(messages_[0].contains(QLatin1String(key))) << key;
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) { return line.find(key) != std::string::npos; }),
              1)
        << key;
  }
  EXPECT_TRUE(messages_[0].contains(ini));
  EXPECT_FALSE(messages_[0].contains("seven77"));
  // The rejected password value must appear neither in the message nor in any diagnostic line.
  for (const std::string& line : lines) EXPECT_EQ(line.find("seven77"), std::string::npos) << line;
}

TEST_F(SettingsFilesMenu, SensorSettingsWithoutASensorAreRefused) {
  start();
  chosen_ = dir_.filePath("s.json");
  trigger("actionSaveSensorSettings");
  trigger("actionLoadSensorSettings");
  // Both actions are refused with the same text before any file is written.
  EXPECT_EQ(messages_, QStringList({"Датчик не подключен.", "Датчик не подключен."}));
  EXPECT_FALSE(QFile::exists(chosen_));
}

TEST_F(SettingsFilesMenu, SavedSettingsComeBackIntoTheFormWithoutBeingSent) {
  connectTo(SimFamily::Digital);
  FormModel& form = monitor_->window().form();
  chosen_ = dir_.filePath("digital.json");
  trigger("actionSaveSensorSettings");
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
  // The saved file is JSON with a family tag and a fields object whose numbers match the form's
  // texts.
  QJsonObject root = QJsonDocument::fromJson(readFile(chosen_)).object();
  EXPECT_EQ(root["family"].toString(), "DIGITAL");
  QJsonObject fields = root["fields"].toObject();
  EXPECT_EQ(QString::number(fields["address"].toInt()), form.text(Field::address));
  EXPECT_EQ(QString::number(fields["maximum"].toInt()), form.text(Field::maximum));

  fields["maximum"] = 3000;
  // The file is edited by hand; its "interval" key is what the form shows as generationInterval.
  fields["interval"] = 42;
  root["fields"] = fields;
  writeFile(chosen_, QJsonDocument(root).toJson());
  // Counts are taken before loading, so the checks below see only what the load caused.
  const std::size_t writes = pageWritesSeen();
  const std::size_t frames = sim_->framesReceived().size();
  trigger("actionLoadSensorSettings");
  ASSERT_TRUE(messages_.isEmpty()) << messages_.join('|').toStdString();
  EXPECT_EQ(form.text(Field::maximum), "3000");
  EXPECT_EQ(form.text(Field::generationInterval), "42");
  // Polls go on; no page is written until "Установить".
  ASSERT_TRUE(QTest::qWaitFor([&] { return sim_->framesReceived().size() >= frames + 4; }, kWaitMs));
  // Four more frames show polling went on, and an unchanged page-write count shows the load only
  // filled the form.
  EXPECT_EQ(pageWritesSeen(), writes);

  // A file of another family changes nothing.
  writeFile(chosen_, R"({"family":"ANALOG","fields":{}})");
  // The mismatch is told in Russian and the form keeps 3000 from the previous load.
  trigger("actionLoadSensorSettings");
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0].toStdString(), "Файл для аналогового датчика, а подключен цифровой");
  EXPECT_EQ(form.text(Field::maximum), "3000");
}

// The system's reason is English whatever the interface's language; ours is said in it.
TEST_F(SettingsFilesMenu, SensorSettingsFileProblemsAreSaidInOurWords) {
  connectTo(SimFamily::Digital);
  const struct {
    const char* action;
    QString path;
    QString message;
  } cases[] = {
      {"actionLoadSensorSettings", dir_.filePath("none.json"), "Не удалось открыть файл:\nнет такого файла или папки"},
      {"actionLoadSensorSettings", dir_.path(), "Не удалось открыть файл:\nэто папка, а не файл"},
      {"actionSaveSensorSettings", dir_.filePath("no-folder/s.json"),
       "Не удалось сохранить файл:\nнет такого файла или папки"},
      {"actionSaveSensorSettings", dir_.path(), "Не удалось сохранить файл:\nэто папка, а не файл"},
  };
  // The cases cover a missing file, a folder given as a file and a path under a missing folder;
  // the expected texts are the program's own Russian wording, not the system's English reason.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " " + c.path.toStdString());
    messages_.clear();
    chosen_ = c.path;
    trigger(c.action);
    EXPECT_EQ(messages_, QStringList{c.message});
  }
}

}  // namespace
}  // namespace orv::test
