// The settings-file updater that keeps the chosen firmware file.
// Input: the bytes of the settings file as it stands, in any encoding and with any line ends.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <vector>

#include "fuzz_support.h"
#include "link/settings_key_writer.h"

using namespace orv;
using orv::fuzz::require;

namespace {

const QString kSection = QStringLiteral("service");
const QString kKey = QStringLiteral("firmware_file");
const QString kValue = QStringLiteral("C:\\прошивки\\\"new\".hex");

struct Line {
  QByteArray text;
  QByteArray end;
};

// LF, CRLF and a lone CR each end a line.
std::vector<Line> lines(const QByteArray& bytes) {
  std::vector<Line> out;
  Line current;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      current.end = "\r\n";
      ++i;
    } else if (c == '\n' || c == '\r') {
      current.end = QByteArray(1, c);
    } else {
      current.text += c;
      continue;
    }
    out.push_back(current);
    current = {};
  }
  if (!current.text.isEmpty()) out.push_back(current);
  return out;
}

// A line QSettings would read as a value of the key (not a comment).
bool namesTheKey(const QByteArray& text) {
  const QByteArray trimmed = text.trimmed();
  if (trimmed.startsWith(';') || trimmed.startsWith('#')) return false;
  const qsizetype eq = trimmed.indexOf('=');
  return eq > 0 && trimmed.left(eq).trimmed() == kKey.toUtf8();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray before(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QByteArray after = withIniKey(before, kSection, kKey, kValue);
  const QByteArray keyLine = kKey.toUtf8() + '=' + iniQuoted(kValue).toUtf8();

  require(withIniKey(after, kSection, kKey, kValue) == after, "setting the same value again changes nothing");

  // Every line of the old file is in the new one, in order and byte for byte, line end included;
  // the only differences are the key's line, put in place of an old value or added, and the
  // section with a blank before it added at the end. A last line without an end may gain one.
  const std::vector<Line> in = lines(before);
  const std::vector<Line> out = lines(after);
  std::size_t i = 0;
  bool keySeen = false;
  for (const Line& line : out) {
    if (i < in.size() && line.text == in[i].text &&
        (line.end == in[i].end || (in[i].end.isEmpty() && i + 1 == in.size()))) {
      ++i;
      continue;
    }
    if (line.text == keyLine) {
      keySeen = true;
      if (i < in.size() && namesTheKey(in[i].text)) ++i;  // the old value's line, replaced
      continue;
    }
    require(i == in.size() && (line.text.isEmpty() || line.text == '[' + kSection.toUtf8() + ']'),
            "only the key, its section and a blank line are added");
  }
  require(i == in.size(), "no line of the old file is lost");
  require(keySeen || before.contains(keyLine), "the key's line is in the new file");
  return 0;
}
