// flash: the firmware restore through orvanta-cli, against a sensor waiting in its bootloader.

#include <gtest/gtest.h>

#include <QFile>

#include "cli_run.h"
#include "protocol/bootloader.h"

namespace orv {
namespace {

// The newline ends the password line that the program reads from standard input.
constexpr const char* kPassword = "31415926\n";  // the restore password of a settings file without one

// The image is half a block shorter than the program area, so the final block is only partly
// filled and its padding can be checked. Every byte has its top bit set and changes with the
// index: i=1 gives 0x8D, and i=10 gives 130, which is 0x82.
Bytes program() {
  Bytes p(kProgramBytes - kBlockSize / 2);
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(0x80 | (i * 13));
  return p;
}

class Flash : public CliTest {
 protected:
  void SetUp() override {
    CliTest::SetUp();
    startSim(SimFamily::Bootloader);
    // Each test gets a valid firmware file. A refused case that names no file of its own flashes
    // this one.
    firmware = write("fw.bin", program());
  }

  QString write(const QString& name, const QByteArray& content) {
    QFile f(tempPath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName();
  }
  QString write(const QString& name, const Bytes& content) {
    return write(name, QByteArray(reinterpret_cast<const char*>(content.data()),
                                  static_cast<qsizetype>(content.size())));
  }

  QString firmware;
};

TEST_F(Flash, WritesTheImageAndFindsTheSensorAgain) {
  const CliRun r = runOnSim({"flash", firmware}, kPassword);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QJsonObject found = r.first();
  EXPECT_TRUE(found["flashed"].toBool());
  EXPECT_EQ(found["family"].toString(), "addressed");
  EXPECT_TRUE(sim().applicationStarted());

  Bytes expected = program();
  expected.resize(kProgramBytes, 0x00);  // the last block goes out padded
  EXPECT_EQ(sim().flashBytes(kProgramStart, kProgramBytes), expected);
  // The reconnect note is printed exactly once. The password typed on standard input appears on
  // neither stream.
  EXPECT_EQ(r.err.count("переподключите датчик"), 1);
  EXPECT_FALSE(r.err.contains("31415926"));
  EXPECT_FALSE(r.out.contains("31415926"));
}

struct RefusedFlash {
  const char* name;
  const char* file;     // written into the test folder unless null
  QByteArray content;
  const char* password;
  const char* says;
};
void PrintTo(const RefusedFlash& c, std::ostream* os) { *os << c.name; }

class FlashRefused : public Flash, public ::testing::WithParamInterface<RefusedFlash> {};

TEST_P(FlashRefused, ExitsTwoBeforeAnyByte) {
  const RefusedFlash& c = GetParam();
  // Null content means nothing is written, so tempPath names a file that does not exist.
  // QByteArray("") is not null, so it writes an empty file. When file is null, the path goes
  // unused.
  const QString path = c.content.isNull() ? tempPath(c.file) : write(c.file, c.content);
  const CliRun r = runOnSim({"flash", c.file ? path : firmware}, c.password);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
  EXPECT_FALSE(r.err.contains("переподключите"));
  // An empty frame log shows that every refusal happens before anything is sent to the bootloader.
  EXPECT_TRUE(sim().framesReceived().empty());
}

const RefusedFlash kRefusals[] = {
    {"wrong_password", nullptr, {}, "27182818\n", "неверный пароль"},
    {"no_password", nullptr, {}, "", "пароль не введён"},
    {"missing_file", "absent.hex", {}, kPassword, "файл прошивки"},
    {"bad_checksum", "bad.hex", ":0100000000FE\n:00000001FF\n", kPassword, "файл прошивки"},
    {"empty_file", "empty.bin", QByteArray(""), kPassword, "файл прошивки"},
};

INSTANTIATE_TEST_SUITE_P(Cli, FlashRefused, ::testing::ValuesIn(kRefusals),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(Flash, SilentBootloaderEndsTheWaitAtTheBound) {
  sim().setSilent(true);
  // --wait 1 keeps the wait short. The silent bootloader must end it with exit 3 and this message,
  // not hang.
  const CliRun r = runOnSim({"flash", firmware, "--wait", "1"}, kPassword);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_TRUE(r.err.contains("загрузчик не ответил")) << r.err.toStdString();
}

TEST_F(Flash, RefusedRecordIsASensorFault) {
  // Once the simulator refuses a record, the flash fails with exit 1. Standard error then holds
  // exactly the reconnect note and the failure, each on its own line.
  sim().refuseBootRecord(5);
  const CliRun r = runOnSim({"flash", firmware}, kPassword);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.count('\n'), 2) << r.err.toStdString();  // the reconnect note and the failure
}

}  // namespace
}  // namespace orv
