#include "service/firmware_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cctype>
#include <variant>
#include <vector>

#include "protocol/bootloader.h"
#include "texts/ui_text.h"

namespace orv {
namespace {

constexpr std::size_t kAreaBytes = kProgramEnd + 1 - kProgramStart;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Bytes> hexBytes(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 2);
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = hexDigit(text[i]);
    const int lo = hexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
  }
  return out;
}

std::uint8_t sumOf(std::span<const std::uint8_t> bytes) {
  unsigned sum = 0;
  for (std::uint8_t b : bytes) sum += b;
  return static_cast<std::uint8_t>(sum);
}

std::uint32_t bigEndian(std::span<const std::uint8_t> bytes) {
  std::uint32_t v = 0;
  for (std::uint8_t b : bytes) v = (v << 8) | b;
  return v;
}

FirmwareFileResult failure(FirmwareFileError error, std::size_t line = 0) {
  FirmwareFileResult r;
  r.error = error;
  r.line = line;
  return r;
}

// The program area as the records fill it. A byte written twice is refused: two records that
// disagree about the firmware leave no way to tell which one is meant.
class ProgramArea {
 public:
  std::optional<FirmwareFileError> put(std::uint64_t address, std::span<const std::uint8_t> data) {
    for (std::size_t i = 0; i < data.size(); ++i) {
      const std::uint64_t a = address + i;
      if (a < kProgramStart || a > kProgramEnd) return FirmwareFileError::OutsideRange;
      const std::size_t at = static_cast<std::size_t>(a - kProgramStart);
      if (filled_[at]) return FirmwareFileError::BadRecord;
      filled_[at] = true;
      bytes_[at] = data[i];
      end_ = std::max(end_, at + 1);
    }
    return std::nullopt;
  }

  FirmwareFileResult result() const {
    if (end_ == 0) return failure(FirmwareFileError::Empty);
    FirmwareFileResult r;
    r.program.assign(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(end_));
    return r;
  }

 private:
  std::array<std::uint8_t, kAreaBytes> bytes_{};
  std::array<bool, kAreaBytes> filled_{};
  std::size_t end_ = 0;
};

// What one line of a text format did. Counted: a record count matched every data record before
// it, so a file that ends right there is known to be whole.
enum class LineOutcome { More, Counted, End };

// Intel HEX: ":" count, address, type, data, checksum making the byte sum zero.
class IntelHexReader {
 public:
  std::variant<LineOutcome, FirmwareFileError> line(std::string_view text, ProgramArea& area) {
    if (text.front() != ':') return FirmwareFileError::BadRecord;
    const auto bytes = hexBytes(text.substr(1));
    if (!bytes || bytes->size() < 5 || bytes->size() != 5u + (*bytes)[0])
      return FirmwareFileError::BadRecord;
    if (sumOf(*bytes) != 0) return FirmwareFileError::BadChecksum;

    const std::span<const std::uint8_t> b(*bytes);
    const std::size_t count = b[0];
    const std::uint32_t offset = bigEndian(b.subspan(1, 2));
    const auto data = b.subspan(4, count);
    switch (b[3]) {
      case 0x00:
        if (auto e = area.put(std::uint64_t{base_} + offset, data)) return *e;
        return LineOutcome::More;
      case 0x01:
        if (count != 0) return FirmwareFileError::BadRecord;
        return LineOutcome::End;
      case 0x02:  // extended segment address
        if (count != 2) return FirmwareFileError::BadRecord;
        base_ = bigEndian(data) << 4;
        return LineOutcome::More;
      case 0x04:  // extended linear address
        if (count != 2) return FirmwareFileError::BadRecord;
        base_ = bigEndian(data) << 16;
        return LineOutcome::More;
      case 0x03:
      case 0x05:  // start addresses mean nothing to the bootloader
        if (count != 4) return FirmwareFileError::BadRecord;
        return LineOutcome::More;
      default:
        return FirmwareFileError::BadRecord;
    }
  }

 private:
  std::uint32_t base_ = 0;
};

// Motorola S-records: "S" type, count, address, data, checksum making the byte sum 0xFF.
class SRecordReader {
 public:
  std::variant<LineOutcome, FirmwareFileError> line(std::string_view text, ProgramArea& area) {
    if (text.size() < 2 || text[0] != 'S') return FirmwareFileError::BadRecord;
    const char type = text[1];
    const auto bytes = hexBytes(text.substr(2));
    if (!bytes || bytes->empty() || bytes->size() != 1u + (*bytes)[0])
      return FirmwareFileError::BadRecord;

    std::size_t addressBytes = 0;
    switch (type) {
      case '0': case '1': case '5': case '9': addressBytes = 2; break;
      case '2': case '6': case '8': addressBytes = 3; break;
      case '3': case '7': addressBytes = 4; break;
      default: return FirmwareFileError::BadRecord;
    }
    if (bytes->size() < 1 + addressBytes + 1) return FirmwareFileError::BadRecord;
    if (sumOf(*bytes) != 0xFF) return FirmwareFileError::BadChecksum;

    const std::span<const std::uint8_t> b(*bytes);
    const std::uint32_t address = bigEndian(b.subspan(1, addressBytes));
    const auto data = b.subspan(1 + addressBytes, b.size() - addressBytes - 2);
    switch (type) {
      case '1': case '2': case '3':
        ++dataRecords_;
        if (auto e = area.put(address, data)) return *e;
        return LineOutcome::More;
      case '5': case '6':  // the address field holds the number of data records so far
        if (!data.empty()) return FirmwareFileError::BadRecord;
        if (address != dataRecords_) return FirmwareFileError::BadCount;
        return LineOutcome::Counted;
      case '7': case '8': case '9':
        return LineOutcome::End;
      default:  // the header carries no program bytes
        return LineOutcome::More;
    }
  }

 private:
  // Zero-length data records count too: the writer counted records, not bytes.
  std::uint32_t dataRecords_ = 0;
};

// Runs a text format line by line. The end record is required so that a file cut short in
// copying is refused rather than flashed half. S-records may end instead with a record count
// that matches (srec_cat writes no end record without a start address); a count followed by
// more records proves nothing about those.
template <typename Reader>
FirmwareFileResult parseText(std::span<const std::uint8_t> content) {
  const std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
  Reader reader;
  ProgramArea area;
  bool ended = false;
  bool counted = false;  // the last record was a matching count
  std::size_t lineNo = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
    const std::string_view line = trimmed(text.substr(pos, stop - pos));
    pos = stop + 1;
    ++lineNo;
    if (line.empty()) continue;
    if (ended) return failure(FirmwareFileError::BadRecord, lineNo);
    const auto outcome = reader.line(line, area);
    if (const auto* e = std::get_if<FirmwareFileError>(&outcome)) return failure(*e, lineNo);
    ended = std::get<LineOutcome>(outcome) == LineOutcome::End;
    counted = std::get<LineOutcome>(outcome) == LineOutcome::Counted;
  }
  FirmwareFileResult r = area.result();
  if (r.ok() && !ended && !counted) return failure(FirmwareFileError::BadRecord, lineNo);
  return r;
}

std::string lowerExtension(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string ext(path.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

FirmwareFormat firmwareFormatOf(std::string_view path, std::span<const std::uint8_t> content) {
  const std::string ext = lowerExtension(path);
  if (ext == "bin") return FirmwareFormat::Binary;
  if (ext == "hex" || ext == "ihx" || ext == "ihex") return FirmwareFormat::IntelHex;
  if (ext == "srec" || ext == "s19" || ext == "s28" || ext == "s37" || ext == "mot")
    return FirmwareFormat::SRecord;

  std::size_t i = 0;
  while (i < content.size() && (isBlank(static_cast<char>(content[i])) || content[i] == '\n')) ++i;
  if (i < content.size() && content[i] == ':') return FirmwareFormat::IntelHex;
  if (i + 1 < content.size() && content[i] == 'S' && std::isdigit(content[i + 1]))
    return FirmwareFormat::SRecord;
  return FirmwareFormat::Binary;
}

FirmwareFileResult parseFirmware(std::span<const std::uint8_t> content, FirmwareFormat format) {
  switch (format) {
    case FirmwareFormat::IntelHex: return parseText<IntelHexReader>(content);
    case FirmwareFormat::SRecord: return parseText<SRecordReader>(content);
    case FirmwareFormat::Binary: break;
  }
  if (content.empty()) return failure(FirmwareFileError::Empty);
  if (content.size() > kProgramBytes) return failure(FirmwareFileError::TooLong);
  FirmwareFileResult r;
  r.program.assign(content.begin(), content.end());
  return r;
}

FirmwareFileResult readFirmwareFile(const std::string& path) {
  const QString name = QString::fromStdString(path);
  const QFileInfo info(name);
  if (path.empty() || !info.exists()) return failure(FirmwareFileError::Missing);
  if (!info.isFile()) return failure(FirmwareFileError::Unreadable);
  if (info.size() > static_cast<qint64>(kMaxFirmwareFileBytes))
    return failure(FirmwareFileError::TooLong);

  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return failure(FirmwareFileError::Unreadable);
  // The size asked above may have grown since (or be 0, as for a file under /proc): never more
  // than one byte past the limit is read.
  const QByteArray data = file.read(static_cast<qint64>(kMaxFirmwareFileBytes) + 1);
  if (file.error() != QFileDevice::NoError) return failure(FirmwareFileError::Unreadable);
  if (data.size() > static_cast<qsizetype>(kMaxFirmwareFileBytes)) return failure(FirmwareFileError::TooLong);

  const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                              static_cast<std::size_t>(data.size()));
  return parseFirmware(content, firmwareFormatOf(path, content));
}

std::string_view firmwareFileErrorText(FirmwareFileError error) {
  switch (error) {
    case FirmwareFileError::Missing: return tx("FirmwareFile", "файл не найден").source;
    case FirmwareFileError::Unreadable: return tx("FirmwareFile", "файл не читается").source;
    case FirmwareFileError::BadChecksum: return tx("FirmwareFile", "неверная контрольная сумма записи").source;
    case FirmwareFileError::BadRecord: return tx("FirmwareFile", "неверная запись").source;
    case FirmwareFileError::BadCount: return tx("FirmwareFile", "число записей данных не совпадает со счётчиком записей").source;
    case FirmwareFileError::OutsideRange: return tx("FirmwareFile", "данные вне области 0x8A00..0x9EFF").source;
    case FirmwareFileError::TooLong: return tx("FirmwareFile", "программа длиннее 5376 байт").source;
    case FirmwareFileError::Empty: return tx("FirmwareFile", "нет данных программы").source;
  }
  return "";
}

QString firmwareFileErrorShown(FirmwareFileError error) {
  const std::string_view source = firmwareFileErrorText(error);
  return translated("FirmwareFile", QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size())));
}

}  // namespace orv
