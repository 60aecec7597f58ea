/*
 * Reads the user's INI settings into a Settings value, and hashes and checks the restore password.
 * loadSettings starts from the defaults in Settings and replaces each key whose text passes its
 * check. Each key that fails gets a SettingsProblem, in the order read, and settingsProblemLine
 * words one without its value. Hash lines have the form scheme$iterations$salt-hex$key-hex.
 * hashRestorePassword writes one with a fresh random salt. checkRestorePassword parses the stored
 * line, derives the key again with that salt and count, and compares in constant time.
 */
#include "settings/settings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <optional>


namespace orv {
namespace {

// The organisation and application pick the per-user INI file; loadUserSettings and
// userSettingsPath use the same pair, so they name the same file.
constexpr const char* kOrganisation = "orvanta-monitor";
constexpr const char* kApplication = "orvanta-monitor";
constexpr const char* kAccessPasswordKey = "sensor/access_password";
constexpr const char* kWriteGuardKey = "sensor/write_guard";
constexpr const char* kRestorePasswordKey = "service/restore_password";
constexpr const char* kFirmwareFileKey = "service/firmware_file";
constexpr const char* kExtraPortsKey = "ports/extra";
constexpr const char* kActOrganisationKey = "act/organisation";
constexpr const char* kActTechnicianKey = "act/technician";

constexpr std::size_t kAccessPasswordLength = 8;
constexpr const char* kDefaultFirmwareFile = "firmware/sensor.hex";
// A program directory named bin counts as installed; the firmware is then looked for relative to
// it under share.
constexpr const char* kInstalledProgramDir = "bin";
constexpr const char* kInstalledFirmwareFile = "../share/orvanta-monitor/firmware/sensor.hex";

// The first field of every hash line; parseHashLine refuses any other.
constexpr const char* kHashScheme = "pbkdf2-sha256";
// Slow enough to make guessing from a copied settings file costly, fast enough for the tests.
constexpr int kHashIterations = 50000;
constexpr int kMaxHashIterations = 10'000'000;  // a larger count in a file is taken as malformed
// New hashes get a 16-byte salt, but a parsed line accepts any non-empty salt.
constexpr qsizetype kSaltBytes = 16;
// The key length is fixed: a stored key of any other size makes the line malformed.
constexpr qsizetype kKeyBytes = 32;
// The hash line of the default restore password "31415926", made once by hashRestorePassword's
// derivation with the fixed salt "orvanta-monitor." (every other hash gets a random salt). Kept
// ready-made: deriving it costs a noticeable part of the start-up.
constexpr const char* kDefaultRestoreHash =
    "pbkdf2-sha256$50000$6f7276616e74612d6d6f6e69746f722e$"
    "f3f3deadb2f0fdb84cb1de6b0a6b9756adc4f97e5156282b07fe652e73603790";

// A parsed hash line with salt and key already turned from hex into bytes.
struct HashLine {
  int iterations;
  QByteArray salt;
  QByteArray key;
};

// PBKDF2-HMAC-SHA256 from libcrypto; an empty result when it fails (it does not for these sizes).
QByteArray deriveKey(const std::string& password, const QByteArray& salt, int iterations, qsizetype length) {
  QByteArray key(length, '\0');
  const int ok = PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                                   reinterpret_cast<const unsigned char*>(salt.constData()),
                                   static_cast<int>(salt.size()), iterations, EVP_sha256(),
                                   static_cast<int>(length), reinterpret_cast<unsigned char*>(key.data()));
  return ok == 1 ? key : QByteArray();
}

// toHex writes lower case; e.g. count 50000, a 16-byte salt and a 32-byte key give the scheme,
// "50000", 32 hex digits and 64 hex digits, joined by "$".
std::string formatHashLine(int iterations, const QByteArray& salt, const QByteArray& key) {
  return std::string(kHashScheme) + "$" + std::to_string(iterations) + "$" + salt.toHex().toStdString() +
         "$" + key.toHex().toStdString();
}

std::optional<QByteArray> fromHex(const QString& text) {
  // Each character is checked here, so a non-hex one refuses the text instead of reaching
  // QByteArray::fromHex; empty or odd-length text is refused too.
  if (text.isEmpty() || text.size() % 2 != 0) return std::nullopt;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (!(u >= u'0' && u <= u'9') && !(u >= u'a' && u <= u'f') && !(u >= u'A' && u <= u'F')) return std::nullopt;
  }
  return QByteArray::fromHex(text.toLatin1());
}

std::optional<HashLine> parseHashLine(const std::string& line) {
  // Splitting on "$" must give exactly four parts, so any extra "$" makes the line malformed.
  const QStringList parts = QString::fromStdString(line).split('$');
  if (parts.size() != 4 || parts[0] != kHashScheme) return std::nullopt;
  // Only plain digits get through to toInt; an empty count passes this loop but then fails toInt.
  for (QChar c : parts[1])
    if (c.unicode() < u'0' || c.unicode() > u'9') return std::nullopt;
  bool ok = false;
  const int iterations = parts[1].toInt(&ok);
  // A count of 0, one above the cap, or a digit run too long for int (toInt clears ok) is
  // malformed.
  if (!ok || iterations < 1 || iterations > kMaxHashIterations) return std::nullopt;
  const auto salt = fromHex(parts[2]);
  const auto key = fromHex(parts[3]);
  if (!salt || !key || key->size() != kKeyBytes) return std::nullopt;
  return HashLine{iterations, *salt, *key};
}

// An installed program lives in <prefix>/bin and finds its data in <prefix>/share; a build tree
// keeps the firmware beside the executable.
std::string defaultFirmwareFile() {
  // Without a QCoreApplication there is no program directory, so the relative default is returned
  // as it is.
  if (QCoreApplication::instance() == nullptr) return kDefaultFirmwareFile;
  const QDir programDir(QCoreApplication::applicationDirPath());
  // E.g. a program in /usr/bin gets /usr/share/orvanta-monitor/firmware/sensor.hex once cleanPath
  // folds the "..".
  if (programDir.dirName() == kInstalledProgramDir)
    return QDir::cleanPath(programDir.filePath(kInstalledFirmwareFile)).toStdString();
  // Otherwise the path is relative to the program's directory, not the working directory.
  return programDir.filePath(kDefaultFirmwareFile).toStdString();
}

// INI values with a comma come back as lists; joined again, they are the text of the file.
std::optional<QString> readText(QSettings& file, const char* key) {
  // A missing key gives nullopt, so the caller keeps its default and reports nothing.
  if (!file.contains(key)) return std::nullopt;
  const QVariant value = file.value(key);
  if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(',');
  return value.toString();
}

// limit means something only for Count; every other kind passes 0.
void reportMalformed(Settings& s, SettingsProblem::Kind kind, const char* key, int limit = 0) {
  s.problems.push_back({kind, key, limit});
}

bool isAccessPassword(const QString& text) {
  // Exactly 8 characters, each printable ASCII from space to tilde.
  if (text.size() != static_cast<qsizetype>(kAccessPasswordLength)) return false;
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
  return true;
}

// A whole number within 1..limit, written in plain digits.
std::optional<int> readCount(QSettings& file, Settings& s, const char* key, int limit) {
  const auto text = readText(file, key);
  if (!text) return std::nullopt;
  bool ok = false;
  // Surrounding whitespace is trimmed. E.g. " 30 " with limit 600 gives 30, while 0, 601 or "3.5"
  // are reported as Count with the limit.
  const int value = text->trimmed().toInt(&ok);
  if (ok && value >= 1 && value <= limit) return value;
  reportMalformed(s, SettingsProblem::Kind::Count, key, limit);
  return std::nullopt;
}

}  // namespace

Settings loadSettings(QSettings& file) {
  Settings s;
  // The format problem is recorded first; the keys below are still read one by one, each keeping
  // its default when absent.
  if (file.status() == QSettings::FormatError) s.problems.push_back({SettingsProblem::Kind::NotIni, {}, 0});

  if (auto text = readText(file, kAccessPasswordKey)) {
    if (isAccessPassword(*text))
      s.accessPassword = text->toStdString();
    else
      reportMalformed(s, SettingsProblem::Kind::AccessPassword, kAccessPasswordKey);
  }

  if (auto text = readText(file, kWriteGuardKey)) {
    // The text must decode to exactly as many bytes as writeGuard holds, three, which is six hex
    // digits.
    const auto bytes = fromHex(*text);
    if (bytes && bytes->size() == static_cast<qsizetype>(s.writeGuard.size()))
      std::copy(bytes->begin(), bytes->end(), s.writeGuard.begin());
    else
      reportMalformed(s, SettingsProblem::Kind::Guard, kWriteGuardKey);
  }

  // Set before reading, so a missing or malformed line still leaves a usable hash. Only the line's
  // form is checked, not which password it holds.
  s.restorePasswordHash = kDefaultRestoreHash;
  if (auto text = readText(file, kRestorePasswordKey)) {
    if (parseHashLine(text->toStdString()))
      s.restorePasswordHash = text->toStdString();
    else
      reportMalformed(s, SettingsProblem::Kind::RestoreHash, kRestorePasswordKey);
  }

  s.firmwareFile = defaultFirmwareFile();
  // An empty firmware_file value counts as missing and keeps the default path.
  if (auto text = readText(file, kFirmwareFileKey); text && !text->isEmpty()) s.firmwareFile = text->toStdString();
  // The act fields take any text, the empty one included, without a check.
  if (auto text = readText(file, kActOrganisationKey)) s.actOrganisation = text->toStdString();
  if (auto text = readText(file, kActTechnicianKey)) s.actTechnician = text->toStdString();

  // Pieces are trimmed and empty ones dropped, e.g. "/dev/a, ,/dev/b" gives two ports.
  if (file.contains(kExtraPortsKey)) {
    // A quoted value stays one string; split it here as well.
    for (const QString& item : file.value(kExtraPortsKey).toStringList())
      for (const QString& path : item.split(','))
        if (const QString trimmed = path.trimmed(); !trimmed.isEmpty()) s.extraPorts.push_back(trimmed.toStdString());
  }

  if (auto text = readText(file, kInterfaceLanguageKey)) {
    const QString code = text->trimmed();
    // Compared after trimming and with case, so "RU" is reported.
    if (code == QLatin1String("ru") || code == QLatin1String("en"))
      s.interfaceLanguage = code.toStdString();
    else
      reportMalformed(s, SettingsProblem::Kind::Language, kInterfaceLanguageKey);
  }

  // readCount reports its own problems; a bad value leaves the Settings default standing.
  if (auto rise = readCount(file, s, kAutoMinimumRiseKey, kAutoMinimumRiseLimit)) s.autoMinimumRise = *rise;
  if (auto settle = readCount(file, s, kAutoSettleSecondsKey, kAutoSettleSecondsLimit))
    s.autoSettleSeconds = *settle;
  return s;
}

std::string settingsProblemLine(const SettingsProblem& problem) {
  using Kind = SettingsProblem::Kind;
  std::string what;
  // NotIni returns its whole line; every other kind fills `what` for the common key line below.
  switch (problem.kind) {
    case Kind::NotIni: return "settings: the file is not in INI format; defaults are used";
    case Kind::AccessPassword: what = "is not 8 ASCII characters"; break;
    case Kind::Guard: what = "is not 6 hex digits"; break;
    case Kind::RestoreHash: what = "is not a pbkdf2-sha256 hash line"; break;
    case Kind::Language: what = "is neither ru nor en"; break;
    case Kind::Count: what = "is not a whole number from 1 to " + std::to_string(problem.limit); break;
  }
  // E.g. Count for tank/auto_settle_seconds with limit 600 gives "settings:
  // tank/auto_settle_seconds is not a whole number from 1 to 600; the default is used".
  return "settings: " + problem.key + " " + what + "; the default is used";
}

Settings loadUserSettings() {
  QSettings file(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication);
  return loadSettings(file);
}

QString userSettingsPath() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication).fileName();
}

std::string hashRestorePassword(const std::string& password) {
  QByteArray salt(kSaltBytes, '\0');
  // The salt comes from the system generator, so hashing the same password twice gives different
  // lines.
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  return formatHashLine(kHashIterations, salt, deriveKey(password, salt, kHashIterations, kKeyBytes));
}

bool checkRestorePassword(const std::string& typed, const std::string& hashLine) {
  const auto stored = parseHashLine(hashLine);
  // A malformed stored line never matches, whatever is typed.
  if (!stored) return false;
  // Uses the stored salt, count and key length, so lines made with other iteration counts still
  // check.
  const QByteArray derived = deriveKey(typed, stored->salt, stored->iterations, stored->key.size());
  // A failed derivation gives an empty key, which this size test turns into a mismatch.
  if (derived.size() != stored->key.size()) return false;
  // Every byte is looked at, so the time taken says nothing about how much matched.
  return CRYPTO_memcmp(derived.constData(), stored->key.constData(), static_cast<std::size_t>(derived.size())) == 0;
}

}  // namespace orv
