#include "ui/firmware_choice.h"

#include <QFileInfo>

#include <array>

#include "protocol/bootloader.h"
#include "service/firmware_file.h"

namespace orv {
namespace {

constexpr std::uint32_t kCrc32Polynomial = 0xEDB88320;

const std::array<std::uint32_t, 256> kCrc32Table = [] {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? kCrc32Polynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

QString hex(std::uint32_t v, int width) {
  return QStringLiteral("0x") + QStringLiteral("%1").arg(v, width, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

std::uint32_t crc32Of(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFF;
  for (std::uint8_t b : bytes) c = kCrc32Table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFF;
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
    QString reason = QString::fromUtf8(firmwareFileErrorText(*file.error));
    if (file.line > 0) reason += QStringLiteral(" (строка %1)").arg(file.line);
    return {false, QStringLiteral("Файл %1 не подходит: %2").arg(name, reason)};
  }
  const auto size = static_cast<std::uint32_t>(file.program.size());
  return {true, QStringLiteral("Файл прошивки: %1\nБайт программы: %2\nАдреса: %3–%4\nCRC-32: %5")
                    .arg(name)
                    .arg(size)
                    .arg(hex(kProgramStart, 4), hex(kProgramStart + size - 1, 4), hex(crc32Of(file.program), 8))};
}

}  // namespace orv
