// Firmware files as the usual build tools write them, made at run time from one raw program:
// each must read back as exactly those bytes, and a damaged one must be refused.
// objcopy (binutils) and srec_cat (srecord) are run when installed; otherwise the test is skipped.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <random>
#include <string>

#include "protocol/bootloader.h"
#include "service/firmware_file.h"

namespace orv {
namespace {

const QString kProgramStartArg = QStringLiteral("0x8A00");
// Short of a whole area, so that the last record of every file is a short one.
constexpr std::size_t kPartProgram = 1001;

// Any byte value may turn up in firmware; a fixed seed keeps a failure repeatable.
Bytes randomProgram(std::size_t n) {
  std::mt19937 gen(20261217);
  Bytes b(n);
  for (auto& x : b) x = static_cast<std::uint8_t>(gen() & 0xFF);
  return b;
}

using ToolArgs = std::function<QStringList(const QString& in, const QString& out)>;

// An empty string: the tool ran; otherwise why it did not.
std::string runTool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(-1)) return "cannot start " + tool.toStdString();
  p.waitForFinished(-1);
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return tool.toStdString() + " failed: " + p.readAllStandardError().toStdString();
  return {};
}

QStringList srecCat(const QString& in, const QString& out, QStringList format) {
  QStringList args{in, "-binary", "-offset", kProgramStartArg, "-o", out};
  args += format;
  return args;
}

QStringList motorola(const QString& in, const QString& out, int addressBytes, bool withStart) {
  QStringList format{"-motorola", QStringLiteral("-address-length=%1").arg(addressBytes)};
  if (withStart) format << QStringLiteral("-execution-start-address=") + kProgramStartArg;
  return srecCat(in, out, format);
}

class ToolFiles : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  // Writes the program raw, then has `tool` make `fileName` from it.
  QString make(const QString& tool, const ToolArgs& args, const QString& fileName, const Bytes& program) {
    const QString in = dir_.filePath("in.bin");
    QFile raw(in);
    if (!raw.open(QIODevice::WriteOnly)) return {};
    raw.write(reinterpret_cast<const char*>(program.data()), static_cast<qint64>(program.size()));
    raw.close();
    const QString out = dir_.filePath(fileName);
    const std::string error = runTool(tool, args(in, out));
    if (!error.empty()) {
      ADD_FAILURE() << error;
      return {};
    }
    return out;
  }

  QTemporaryDir dir_;
};

bool installed(const char* tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

QStringList linesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromLatin1(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// The index of the first line starting with `lead`, or -1.
qsizetype firstRecord(const QStringList& lines, const QString& lead) {
  for (qsizetype i = 0; i < lines.size(); ++i)
    if (lines[i].startsWith(lead)) return i;
  return -1;
}

bool holdsRecord(const QStringList& lines, const QString& lead) { return firstRecord(lines, lead) >= 0; }

struct ToolCase {
  const char* name;
  const char* tool;
  const char* fileName;
  ToolArgs args;
  std::size_t programBytes;
  // Record leads the file must and must not hold, so that each case reads the shape it is for.
  QStringList holds;
  QStringList lacks;
};

void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class ToolFileTable : public ToolFiles, public ::testing::WithParamInterface<ToolCase> {};

TEST_P(ToolFileTable, ReadsBackTheRawProgram) {
  const ToolCase& c = GetParam();
  if (!installed(c.tool)) GTEST_SKIP() << c.tool << " is not installed";
  const Bytes program = randomProgram(c.programBytes);
  const QString file = make(c.tool, c.args, c.fileName, program);
  ASSERT_FALSE(file.isEmpty());

  const QStringList lines = linesOf(file);
  for (const QString& lead : c.holds) EXPECT_TRUE(holdsRecord(lines, lead)) << "no " << lead.toStdString();
  for (const QString& lead : c.lacks) EXPECT_FALSE(holdsRecord(lines, lead)) << "a " << lead.toStdString();

  const FirmwareFileResult r = readFirmwareFile(file.toStdString());
  ASSERT_FALSE(r.error.has_value()) << firmwareFileErrorText(*r.error) << ", line " << r.line;
  EXPECT_EQ(r.program, program);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ToolFileTable,
    ::testing::Values(
        ToolCase{"ObjcopyIntelHex", "objcopy", "fw.hex",
                 [](const QString& in, const QString& out) {
                   return QStringList{"-I", "binary", "-O", "ihex", "--change-addresses",
                                      kProgramStartArg, in, out};
                 },
                 kProgramBytes, {":00000001FF"}, {}},
        ToolCase{"SrecCatIntelHexLinear", "srec_cat", "fw.hex",
                 [](const QString& in, const QString& out) {
                   return srecCat(in, out, {"-intel", "--address-length=4"});
                 },
                 kPartProgram, {":02000004", ":00000001FF"}, {}},
        // Without a start address srec_cat ends the file with the record count alone.
        ToolCase{"SrecCat16BitCountOnly", "srec_cat", "fw.s19",
                 [](const QString& in, const QString& out) { return motorola(in, out, 2, false); },
                 kProgramBytes, {"S0", "S1", "S5"}, {"S7", "S8", "S9"}},
        ToolCase{"SrecCat16BitWithStart", "srec_cat", "fw.s19",
                 [](const QString& in, const QString& out) { return motorola(in, out, 2, true); },
                 kPartProgram, {"S1", "S5", "S9"}, {}},
        ToolCase{"SrecCat24BitWithStart", "srec_cat", "fw.s28",
                 [](const QString& in, const QString& out) { return motorola(in, out, 3, true); },
                 kProgramBytes, {"S2", "S5", "S8"}, {}},
        ToolCase{"SrecCat32BitCountOnly", "srec_cat", "fw.s37",
                 [](const QString& in, const QString& out) { return motorola(in, out, 4, false); },
                 kPartProgram, {"S3", "S5"}, {"S7", "S8", "S9"}}),
    [](const ::testing::TestParamInfo<ToolCase>& testParam) { return std::string(testParam.param.name); });

// An S-record file from srec_cat with lines lost on the way: what remains must be refused.
struct DamageCase {
  const char* name;
  bool withStart;  // an end record after the count
  std::function<void(QStringList&)> damage;
  FirmwareFileError error;
  const char* errorLead;  // the record whose line the error names; empty: the last line
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

void dropFirst(QStringList& lines, const QString& lead) {
  const qsizetype at = firstRecord(lines, lead);
  if (at < 0) {
    ADD_FAILURE() << "no " << lead.toStdString() << " line to drop";
    return;
  }
  lines.removeAt(at);
}

class DamagedSRecords : public ToolFiles, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSRecords, AreRefused) {
  const DamageCase& c = GetParam();
  if (!installed("srec_cat")) GTEST_SKIP() << "srec_cat is not installed";
  const QString file = make(
      "srec_cat",
      [&](const QString& in, const QString& out) { return motorola(in, out, 2, c.withStart); },
      "fw.s19", randomProgram(kProgramBytes));
  ASSERT_FALSE(file.isEmpty());

  QStringList lines = linesOf(file);
  c.damage(lines);
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write((lines.join('\n') + '\n').toLatin1());
  f.close();

  std::size_t line = static_cast<std::size_t>(lines.size());
  if (*c.errorLead) {
    const qsizetype at = firstRecord(lines, QString::fromLatin1(c.errorLead));
    ASSERT_GE(at, 0);
    line = static_cast<std::size_t>(at) + 1;
  }
  const FirmwareFileResult r = readFirmwareFile(file.toStdString());
  EXPECT_EQ(r.error, c.error);
  EXPECT_EQ(r.line, line);
  EXPECT_TRUE(r.program.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, DamagedSRecords,
    ::testing::Values(
        DamageCase{"DataRecordLost", false, [](QStringList& l) { dropFirst(l, "S1"); },
                   FirmwareFileError::BadCount, "S5"},
        // The end record does not make up for a count that disagrees.
        DamageCase{"DataRecordLostBeforeEndRecord", true, [](QStringList& l) { dropFirst(l, "S1"); },
                   FirmwareFileError::BadCount, "S5"},
        // Neither a count nor an end record: the file may have been cut anywhere.
        DamageCase{"CountRecordLost", false, [](QStringList& l) { dropFirst(l, "S5"); },
                   FirmwareFileError::BadRecord, ""}),
    [](const ::testing::TestParamInfo<DamageCase>& testParam) { return std::string(testParam.param.name); });

}  // namespace
}  // namespace orv
