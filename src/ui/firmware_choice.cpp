/*
 * Checks a chosen firmware file and words the result. The file is read by readFirmwareFile, and
 * its program then goes through the same FirmwareImage::build the restore uses. Any failure gives
 * an unusable choice with its reason. Otherwise the choice is usable and lists the file's name,
 * byte count, address range and CRC-32.
 */
#include "ui/firmware_choice.h"

#include <QFileInfo>

#include <zlib.h>

#include "protocol/bootloader.h"
#include "service/firmware_file.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

QString hex(std::uint32_t v, int width) {
  // Only the digits are upper-cased, so the prefix stays "0x". For example, hex(0x1a, 4) gives
  // "0x001A".
  return QStringLiteral("0x") + QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
  // Zero is zlib's starting value for a fresh CRC over the whole span.
  return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

FirmwareChoice checkFirmwareChoice(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  FirmwareFileResult file = readFirmwareFile(path.toStdString());
  if (file.ok()) {
    // The restore builds the image too; what it would refuse is refused here.
    ImageError imageError = ImageError::None;
    FirmwareImage::build(file.program, imageError);
    if (imageError != ImageError::None) {
      file.error = FirmwareFileError::TooLong;
      file.line = 0;
    }
  }
  if (!file.ok()) {
    QString reason = firmwareFileErrorShown(*file.error);
    // A line number is appended only when it is positive.
    if (file.line > 0) reason += tx("FirmwareChoice", " (строка %1)").text().arg(file.line);
    return {false, tx("FirmwareChoice", "Файл %1 не подходит: %2").text().arg(name, reason)};
  }
  const auto size = static_cast<std::uint32_t>(file.program.size());
  // The last address is the start plus the byte count minus one: 100 bytes from start S span S to
  // S+99.
  return {true, tx("FirmwareChoice", "Файл прошивки: %1\nБайт программы: %2\nАдреса: %3–%4\nCRC-32: %5")
                    .text()
                    .arg(name)
                    .arg(size)
                    .arg(hex(kProgramStart, 4), hex(kProgramStart + size - 1, 4), hex(crc32Of(file.program), 8))};
}

}  // namespace orv
