// The firmware file behind the restore, read in each of its formats.
// Input: the file's content.

#include <algorithm>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "protocol/bootloader.h"
#include "service/firmware_file.h"

using namespace orv;
using orv::fuzz::ExactBytes;
using orv::fuzz::require;

namespace {

// Data bytes per rewritten record: a 40-byte program becomes records of 16, 16 and 8 bytes.
constexpr std::size_t kRecordData = 16;

// Two uppercase hex digits; the buffer of three leaves room for snprintf's terminator.
std::string hexByte(std::uint8_t b) {
  char out[3];
  std::snprintf(out, sizeof out, "%02X", b);
  return out;
}

// One record: the bytes in hex after the lead, then the checksum made by `close`.
template <typename Close>
std::string record(const std::string& lead, const Bytes& bytes, Close close) {
  std::string line = lead;
  // The sum covers only the bytes, not the lead, and is cut to its low eight bits before `close`
  // turns it into the format's checksum.
  unsigned sum = 0;
  for (std::uint8_t b : bytes) {
    line += hexByte(b);
    sum += b;
  }
  return line + hexByte(close(static_cast<std::uint8_t>(sum))) + "\n";
}

Bytes withAddress(std::size_t count, std::uint32_t address, std::span<const std::uint8_t> data) {
  // Count byte, then the low 16 bits of the address, high byte first: 0x8A10 gives 8A 10.
  Bytes b{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
          static_cast<std::uint8_t>(address)};
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The program written out as Intel HEX from 0x8A00, 16 bytes a record.
std::string asIntelHex(std::span<const std::uint8_t> program) {
  // Intel HEX checksums are the two's complement of the sum, so a whole record adds to zero mod
  // 256.
  const auto twos = [](std::uint8_t sum) { return static_cast<std::uint8_t>(-sum); };
  // An extended linear address record of zero comes first, so the data addresses are read as they
  // stand.
  std::string text = record(":", {0x02, 0x00, 0x00, 0x04, 0x00, 0x00}, twos);
  for (std::size_t at = 0; at < program.size(); at += kRecordData) {
    const auto data = program.subspan(at, std::min(kRecordData, program.size() - at));
    Bytes b = withAddress(data.size(), kProgramStart + static_cast<std::uint32_t>(at), {});
    // Record type 00, data, follows the address.
    b.push_back(0x00);
    b.insert(b.end(), data.begin(), data.end());
    text += record(":", b, twos);
  }
  return text + ":00000001FF\n";
}

// The same as S-records with 16-bit addresses.
std::string asSRecords(std::span<const std::uint8_t> program) {
  // S-record checksums are the one's complement of the sum of count, address and data.
  const auto ones = [](std::uint8_t sum) { return static_cast<std::uint8_t>(~sum); };
  std::string text;
  for (std::size_t at = 0; at < program.size(); at += kRecordData) {
    const auto data = program.subspan(at, std::min(kRecordData, program.size() - at));
    // The S1 count covers the two address bytes and the checksum as well, hence data size plus
    // three.
    text += record("S1", withAddress(data.size() + 3, kProgramStart + static_cast<std::uint32_t>(at), data), ones);
  }
  // An S9 record with address 0 ends the file.
  return text + record("S9", withAddress(3, 0, {}), ones);
}

FirmwareFileResult parseText(const std::string& text, FirmwareFormat format) {
  const ExactBytes bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return parseFirmware(bytes.span(), format);
}

// Checks that hold for any parse result, whatever the format.
void programPromises(const FirmwareFileResult& r) {
  if (!r.ok()) {
    require(r.program.empty(), "no program beside an error");
    // Missing and Unreadable concern opening a file, and only content is passed here.
    require(*r.error != FirmwareFileError::Missing && *r.error != FirmwareFileError::Unreadable,
            "content alone is never missing or unreadable");
    return;
  }
  require(!r.program.empty() && r.program.size() <= kProgramBytes, "a program holds 1..5376 bytes");
  // Seeded with a value other than None, so a build that never writes the error fails the next
  // check.
  ImageError error = ImageError::TooLong;
  const FirmwareImage image = FirmwareImage::build(r.program, error);
  require(error == ImageError::None, "every program read builds an image");
  require(image.records().size() == kRecordCount && image.byteCount() == kImageBytes, "the image has its fixed shape");

  // Written out again in either text format, the program reads back unchanged: it starts at
  // 0x8A00 and gaps are zeros.
  for (const auto& [text, format] : {std::pair{asIntelHex(r.program), FirmwareFormat::IntelHex},
                                     std::pair{asSRecords(r.program), FirmwareFormat::SRecord}}) {
    const FirmwareFileResult again = parseText(text, format);
    require(again.ok() && again.program == r.program, "a program read survives being written out");
  }
}

// Parses the content as a text format and checks where errors point and that line ends do not
// matter.
void textFormat(std::span<const std::uint8_t> content, FirmwareFormat format) {
  const FirmwareFileResult r = parseFirmware(content, format);
  programPromises(r);
  if (r.error) {
    require(*r.error != FirmwareFileError::TooLong, "a text file is never too long by itself");
    // Lines are newlines plus one: "a\nb" counts 2, so an error on a last line without a newline
    // still fits.
    const std::size_t lines = static_cast<std::size_t>(std::count(content.begin(), content.end(), '\n')) + 1;
    require(r.line <= lines, "the line of an error is in the file");
    // Only Empty may leave the line at 0.
    if (*r.error != FirmwareFileError::Empty) require(r.line >= 1, "a record error names its line");
  }

  // Line ends written by another system read the same.
  std::string crlf;
  // Reserved for the worst case, where every byte is a newline and doubles.
  crlf.reserve(content.size() * 2);
  for (std::uint8_t c : content) {
    // Each LF gets a CR in front; a CR already there stays, so "\r\n" becomes "\r\r\n" and must
    // still read alike.
    if (c == '\n') crlf += '\r';
    crlf += static_cast<char>(c);
  }
  const FirmwareFileResult other = parseText(crlf, format);
  require(other.error == r.error && other.line == r.line && other.program == r.program, "CRLF reads as LF");
}

// In the binary format, the content itself is the program, with no records.
void binary(std::span<const std::uint8_t> content) {
  const FirmwareFileResult r = parseFirmware(content, FirmwareFormat::Binary);
  programPromises(r);
  const bool fits = !content.empty() && content.size() <= kProgramBytes;
  require(r.ok() == fits, "raw bytes are taken when 1..5376 of them");
  if (fits)
    require(std::equal(content.begin(), content.end(), r.program.begin(), r.program.end()), "raw bytes as given");
  if (content.empty()) require(r.error == FirmwareFileError::Empty, "no bytes is Empty");
  if (content.size() > kProgramBytes) require(r.error == FirmwareFileError::TooLong, "too many bytes is TooLong");
}

}  // namespace

// The same bytes are tried as Intel HEX, as S-records and as raw binary.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ExactBytes content(data, size);
  textFormat(content.span(), FirmwareFormat::IntelHex);
  textFormat(content.span(), FirmwareFormat::SRecord);
  binary(content.span());
  return 0;
}
