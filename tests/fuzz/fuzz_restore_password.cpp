// The restore password check against hash lines from the settings file.
// Input: the typed password, a newline, then the stored hash line.
//
// Key derivation is costly by design, so a line that could ask for more than a few rounds is not
// checked: only the reading of the line is fuzzed, never 50,000 rounds per input.

#include <QByteArray>

#include <openssl/evp.h>

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "settings/settings.h"

using namespace orv;
using orv::fuzz::require;

namespace {

constexpr int kMostRounds = 16;
constexpr std::string_view kScheme = "pbkdf2-sha256$";

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// The round count a line could ask for. Anything but ASCII cannot form a line (every field
// is ASCII), and for ASCII text the fields are what lies between the '$' signs.
bool cheapToCheck(std::string_view line) {
  if (!isAscii(line)) return true;
  const std::size_t first = line.find('$');
  if (first == std::string_view::npos) return true;
  const std::size_t second = line.find('$', first + 1);
  std::string_view rounds = line.substr(first + 1, second == std::string_view::npos ? line.npos : second - first - 1);
  while (!rounds.empty() && rounds.front() == '0') rounds.remove_prefix(1);
  for (char c : rounds)
    if (c < '0' || c > '9') return true;
  return rounds.size() <= 2 && (rounds.empty() || std::stoi(std::string(rounds)) <= kMostRounds);
}

std::string lineFor(std::string_view rounds, const QByteArray& salt, const QByteArray& key) {
  return std::string(kScheme) + std::string(rounds) + "$" + salt.toHex().toStdString() + "$" +
         key.toHex().toStdString();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  const std::string typed(nl == input.npos ? std::string_view("31415926") : input.substr(0, nl));
  const std::string line(nl == input.npos ? input : input.substr(nl + 1));

  if (cheapToCheck(line)) {
    const bool granted = checkRestorePassword(typed, line);
    require(!granted || (line.rfind(kScheme, 0) == 0 && isAscii(line)), "only a pbkdf2-sha256 line can grant");
  }

  // A line made for the typed password grants it; one changed key byte refuses it. The salt
  // comes from the input, the rounds are one so that this stays cheap.
  const QByteArray salt = QByteArray::fromStdString(line.substr(0, 16));
  if (salt.isEmpty()) return 0;
  QByteArray key(32, '\0');
  require(PKCS5_PBKDF2_HMAC(typed.data(), static_cast<int>(typed.size()),
                            reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                            1, EVP_sha256(), 32, reinterpret_cast<unsigned char*>(key.data())) == 1,
          "the key for the line is derived");
  require(checkRestorePassword(typed, lineFor("1", salt, key)), "the line of a password grants it");
  key[static_cast<qsizetype>(size % 32)] = static_cast<char>(key[static_cast<qsizetype>(size % 32)] ^ 0x01);
  require(!checkRestorePassword(typed, lineFor("1", salt, key)), "a different key refuses");
  return 0;
}
