// The firmware file reader: what each kind of file gives, and that every broken file is refused
// with its own reason before a restore could send anything.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <string>

#include "protocol/bootloader.h"
#include "service/firmware_file.h"

namespace orv {
namespace {

// Copies the characters as they are, with no terminator added, so a case's file holds exactly the
// text given; bytesOf(":0") is two bytes.
Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// 01 02 03 04 at 0x8A00 and AA BB at 0x8A10: the gap between them reads as zeros.
Bytes gappedProgram() {
  // 0x12 is 18 bytes, covering 0x8A00 through 0x8A11; bytes 4 to 15 are left at zero as the gap.
  Bytes p(0x12, 0x00);
  p[0] = 1, p[1] = 2, p[2] = 3, p[3] = 4;
  p[0x10] = 0xAA, p[0x11] = 0xBB;
  return p;
}

// Each byte is i * 7 + 3 cut to eight bits, so neighbours differ: i = 0 gives 3, i = 36 gives 255
// and i = 37 wraps to 6. A shifted, doubled or dropped byte therefore breaks the comparison.
Bytes counting(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return b;
}

// One row of the table. The file name matters as much as the content: where the rows show it, the
// extension decides the format (a .bin beginning with ':' stays raw), and a name without a known
// extension lets the content decide.
struct FileCase {
  const char* name;
  const char* fileName;
  Bytes content;
  std::optional<FirmwareFileError> error;  // nullopt: the file is good
  Bytes program;                           // when good
  // Left at 0 for errors that name no line, such as TooLong and Empty, because the test compares
  // it on every error.
  std::size_t line = 0;                    // the line named with a record error
};

// Lets gtest name a failing row by its name instead of printing the whole struct with its byte
// vectors.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class FirmwareFileTable : public ::testing::TestWithParam<FileCase> {};

// Each row is written to a fresh temporary directory under its own file name and read back through
// readFirmwareFile, so extension and content are judged together as they would be for a real file.
TEST_P(FirmwareFileTable, ReadsOrRefuses) {
  const FileCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QString::fromUtf8(c.fileName));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // WriteOnly without the Text flag writes the bytes verbatim, so the CR LF row keeps its carriage
  // returns.
  f.write(reinterpret_cast<const char*>(c.content.data()), static_cast<qint64>(c.content.size()));
  f.close();

  const FirmwareFileResult r = readFirmwareFile(path.toStdString());
  EXPECT_EQ(r.error, c.error);
  // A good file must give exactly the expected program. A refused one must give no program at all
  // and name the line of the record at fault.
  if (!c.error) {
    EXPECT_EQ(r.program, c.program);
  } else {
    EXPECT_TRUE(r.program.empty());
    EXPECT_EQ(r.line, c.line);
  }
}

// The whole program area filled by counting. It serves as both the raw file and the program it
// must give back; one byte more is the TooLong row.
const Bytes kFullArea = counting(kProgramBytes);

// The row name becomes the test name, so every row needs a unique name that is a valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Files, FirmwareFileTable,
    ::testing::Values(
        FileCase{"IntelHex", "fw.hex",
                 bytesOf(":048A00000102030468\n:028A1000AABBFF\n:00000001FF\n"), {}, gappedProgram()},
        // Windows line ends, lower case digits, a linear base of 0, blank lines.
        FileCase{"IntelHexCrLfLowerCase", "fw.hex",
                 bytesOf(":020000040000fa\r\n\r\n:048a00000102030468\r\n:028a1000aabbff\r\n"
                         ":00000001ff\r\n"),
                 {}, gappedProgram()},
        FileCase{"IntelHexSegmentBase", "fw.ihx",
                 bytesOf(":0200000208A054\n:0100000011EE\n:00000001FF\n"), {}, Bytes{0x11}},
        FileCase{"IntelHexSniffedWithoutExtension", "firmware",
                 bytesOf(":048A00000102030468\n:028A1000AABBFF\n:00000001FF\n"), {}, gappedProgram()},
        FileCase{"IntelHexLastByteOfArea", "fw.hex",
                 bytesOf(":019EFF00550D\n:00000001FF\n"), {},
                 [] { Bytes p(kProgramBytes, 0); p.back() = 0x55; return p; }()},
        FileCase{"SRecords16Bit", "fw.s19",
                 bytesOf("S005000066771D\nS1078A000102030464\nS1058A10AABBFB\nS5030002FA\nS9030000FC\n"),
                 {}, gappedProgram()},
        FileCase{"SRecords32BitSniffed", "fw.txt",
                 bytesOf("S30900008A000102030462\nS70500000000FA\n"), {}, Bytes{1, 2, 3, 4}},
        // A matching record count vouches for the file when no end record follows.
        FileCase{"SRecordsEndedByCount", "fw.s19",
                 bytesOf("S005000066771D\nS1078A000102030464\nS1058A10AABBFB\nS5030002FA\n"), {},
                 gappedProgram()},
        FileCase{"SRecordsEndedBy24BitCount", "fw.s28",
                 bytesOf("S208008A000102030463\nS604000001FA\n"), {}, Bytes{1, 2, 3, 4}},
        FileCase{"RawBinaryWholeArea", "fw.bin", kFullArea, {}, kFullArea},
        // A binary that happens to begin like a HEX line is still raw by its extension.
        FileCase{"RawBinaryByExtension", "fw.bin", bytesOf(":0"), {}, bytesOf(":0")},
        FileCase{"RawBinarySniffed", "fw.img", Bytes{0x02, 0x00, 0x8A, 0xFF}, {},
                 Bytes{0x02, 0x00, 0x8A, 0xFF}},

        FileCase{"RawBinaryOneByteTooMany", "fw.bin", counting(kProgramBytes + 1),
                 FirmwareFileError::TooLong, {}},
        FileCase{"IntelHexChecksum", "fw.hex",
                 bytesOf(":048A00000102030468\n:028A1000AABBFE\n:00000001FF\n"),
                 FirmwareFileError::BadChecksum, {}, 2},
        FileCase{"SRecordChecksum", "fw.s19", bytesOf("S1078A000102030465\nS9030000FC\n"),
                 FirmwareFileError::BadChecksum, {}, 1},
        FileCase{"IntelHexBelowArea", "fw.hex", bytesOf(":018900000175\n:00000001FF\n"),
                 FirmwareFileError::OutsideRange, {}, 1},
        FileCase{"IntelHexRunsPastArea", "fw.hex", bytesOf(":029EFF0001025E\n:00000001FF\n"),
                 FirmwareFileError::OutsideRange, {}, 1},
        FileCase{"IntelHexHighLinearBase", "fw.hex",
                 bytesOf(":020000040001F9\n:048A00000102030468\n:00000001FF\n"),
                 FirmwareFileError::OutsideRange, {}, 2},
        FileCase{"IntelHexNoEndRecord", "fw.hex", bytesOf(":048A00000102030468\n"),
                 FirmwareFileError::BadRecord, {}, 1},
        FileCase{"IntelHexRecordAfterEnd", "fw.hex",
                 bytesOf(":00000001FF\n:048A00000102030468\n"), FirmwareFileError::BadRecord, {}, 2},
        FileCase{"IntelHexCountDisagrees", "fw.hex", bytesOf(":058A00000102030468\n:00000001FF\n"),
                 FirmwareFileError::BadRecord, {}, 1},
        FileCase{"IntelHexUnknownType", "fw.hex", bytesOf(":00000006FA\n:00000001FF\n"),
                 FirmwareFileError::BadRecord, {}, 1},
        FileCase{"IntelHexByteWrittenTwice", "fw.hex",
                 bytesOf(":019EFE000162\n:029EFE0001025F\n:00000001FF\n"),
                 FirmwareFileError::BadRecord, {}, 2},
        FileCase{"SRecordCountTooHigh", "fw.s19",
                 bytesOf("S1078A000102030464\nS1058A10AABBFB\nS5030003F9\nS9030000FC\n"),
                 FirmwareFileError::BadCount, {}, 3},
        FileCase{"SRecordCountTooLowWithoutEnd", "fw.s19",
                 bytesOf("S1078A000102030464\nS1058A10AABBFB\nS5030001FB\n"),
                 FirmwareFileError::BadCount, {}, 3},
        FileCase{"SRecordCountCarryingData", "fw.s19",
                 bytesOf("S1078A000102030464\nS1058A10AABBFB\nS504000200F9\n"),
                 FirmwareFileError::BadRecord, {}, 3},
        // The count covers the records before it; the one after it may have been cut short.
        FileCase{"SRecordDataAfterCountWithoutEnd", "fw.s19",
                 bytesOf("S1078A000102030464\nS5030001FB\nS1058A10AABBFB\n"),
                 FirmwareFileError::BadRecord, {}, 3},
        FileCase{"SRecordNeitherCountNorEnd", "fw.s19",
                 bytesOf("S005000066771D\nS1078A000102030464\nS1058A10AABBFB\n"),
                 FirmwareFileError::BadRecord, {}, 3},
        FileCase{"IntelHexNotHex", "fw.hex", bytesOf("this is no firmware\n"),
                 FirmwareFileError::BadRecord, {}, 1},
        FileCase{"EmptyHexFile", "fw.hex", Bytes{}, FirmwareFileError::Empty, {}},
        FileCase{"HexWithoutData", "fw.hex", bytesOf(":00000001FF\n"), FirmwareFileError::Empty, {}},
        FileCase{"EmptyBinary", "fw.bin", Bytes{}, FirmwareFileError::Empty, {}}),
    [](const ::testing::TestParamInfo<FileCase>& testParam) { return std::string(testParam.param.name); });

// An absent file and an empty path both count as Missing, not as Unreadable.
TEST(FirmwareFile, MissingAndUnreadableAreTold) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  EXPECT_EQ(readFirmwareFile(dir.filePath("absent.hex").toStdString()).error,
            FirmwareFileError::Missing);
  EXPECT_EQ(readFirmwareFile("").error, FirmwareFileError::Missing);
  // Tests may run as root, for whom no permission bit keeps a file unreadable: a directory does.
  ASSERT_TRUE(QDir(dir.path()).mkdir("firmware.hex"));
  // The directory exists under a .hex name, so it is found but cannot be read as a file, which
  // must give Unreadable rather than Missing.
  EXPECT_EQ(readFirmwareFile(dir.filePath("firmware.hex").toStdString()).error,
            FirmwareFileError::Unreadable);
}

// resize makes a file one byte above kMaxFirmwareFileBytes that holds only zeros. Expecting
// TooLong rather than a record error shows that the size is checked before the content is parsed.
TEST(FirmwareFile, HugeFileIsRefusedUnread) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.filePath("fw.hex"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_TRUE(f.resize(static_cast<qint64>(kMaxFirmwareFileBytes) + 1));
  f.close();
  EXPECT_EQ(readFirmwareFile(f.fileName().toStdString()).error, FirmwareFileError::TooLong);
}

// What the reader gives must make a whole image: the last block padded, nothing cut.
TEST(FirmwareFile, ProgramBuildsTheImage) {
  // parseFirmware takes bytes and an explicit format, so this test needs no file on disk.
  const FirmwareFileResult r =
      parseFirmware(bytesOf(":048A00000102030468\n:028A1000AABBFF\n:00000001FF\n"),
                    FirmwareFormat::IntelHex);
  ASSERT_TRUE(r.ok());
  // Preset to a failure value, so that ImageError::None can only come from build writing it.
  ImageError error = ImageError::TooLong;
  const FirmwareImage image = FirmwareImage::build(r.program, error);
  EXPECT_EQ(error, ImageError::None);
  // Even this 18-byte program must give the full kRecordCount records.
  ASSERT_EQ(image.records().size(), kRecordCount);
  const BootRecord& firstBlock = image.records()[16];  // data record of the block at 0x8A00
  // The block's record carries kBlockSize + 2 bytes. The program's 18 bytes begin one byte in, and
  // matching exactly those shows nothing in them was moved or cut.
  ASSERT_EQ(firstBlock.size(), kBlockSize + 2);
  EXPECT_EQ(Bytes(firstBlock.begin() + 1, firstBlock.begin() + 1 + 0x12), gappedProgram());
}

}  // namespace
}  // namespace orv
