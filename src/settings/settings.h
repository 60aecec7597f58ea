#pragma once
// The settings file: read once at start-up. The monitor writes a few keys of it, the chosen firmware
// file and the calibration act's organisation and technician (link/settings_key_writer.h), and
// leaves the rest as it stands.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QSettings;

namespace orv {

// Hands-free tank recording: the rise over the last row that makes a portion, and how long the
// poll must have said "Стабилизирован" before the row is taken. Kept under tank/ in the file.
inline constexpr int kAutoMinimumRiseDefault = 20;
inline constexpr int kAutoMinimumRiseLimit = 999999;
inline constexpr int kAutoSettleSecondsDefault = 5;
inline constexpr int kAutoSettleSecondsLimit = 600;
inline constexpr const char* kAutoMinimumRiseKey = "tank/auto_minimum_rise";
inline constexpr const char* kAutoSettleSecondsKey = "tank/auto_settle_seconds";

// The window's language, "ru" or "en", as chosen in its menu.
inline constexpr const char* kInterfaceLanguageKey = "ui/language";

// A value of the settings file that was not taken: its key keeps the default. Only the key and
// what was wrong are kept, never the value, which may be a password.
struct SettingsProblem {
  enum class Kind {
    NotIni,          // the file as a whole; every key keeps its default
    AccessPassword,  // not 8 ASCII characters
    Guard,           // the write guard: not 6 hex digits
    RestoreHash,     // not a pbkdf2-sha256 hash line
    Language,        // neither ru nor en
    Count,           // not a whole number from 1 to `limit`
  };
  Kind kind;
  std::string key;  // "section/key"; empty for NotIni
  int limit = 0;    // Count only
  bool operator==(const SettingsProblem&) const = default;
};

struct Settings {
  std::string accessPassword = "12345678";           // sent bare to paged sensors before writes
  std::array<std::uint8_t, 3> writeGuard{0x5A, 0xA5, 0x3C};
  std::string restorePasswordHash;                   // salted PBKDF2-SHA256 line; never a password
  std::string firmwareFile;                          // Intel HEX, S-records or raw program bytes
  std::vector<std::string> extraPorts;               // tried before the system's ports
  bool scanSystemPorts = true;                       // tests turn this off to list only extraPorts
  int autoMinimumRise = kAutoMinimumRiseDefault;     // 1..kAutoMinimumRiseLimit readings
  int autoSettleSeconds = kAutoSettleSecondsDefault; // 1..kAutoSettleSecondsLimit
  std::string actOrganisation;                       // offered again in the next calibration act
  std::string actTechnician;
  std::string interfaceLanguage = "ru";              // "ru" or "en"
  std::vector<SettingsProblem> problems;             // malformed values, in the order read
};

// Reads the keys of the settings file; a missing or malformed key gives its default. A malformed
// one is listed in `problems` for the program to tell in its own way, once.
Settings loadSettings(QSettings& file);
// The diagnostic line for a problem: its key and what was wrong, never a value of the file.
std::string settingsProblemLine(const SettingsProblem& problem);
// The file of this user: INI format under the "orvanta-monitor" organisation and application.
Settings loadUserSettings();
// Where that file is (it need not exist).
QString userSettingsPath();

// The hash line for a restore password, as stored under service/restore_password.
std::string hashRestorePassword(const std::string& password);
// Constant-time comparison of a typed password against the stored hash line.
bool checkRestorePassword(const std::string& typed, const std::string& hashLine);

}  // namespace orv
