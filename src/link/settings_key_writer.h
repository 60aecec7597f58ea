#pragma once
// Sets keys of an INI settings file and leaves every other line, comment and blank as it
// stands, byte for byte (QSettings would rewrite the whole file): each line keeps its own line end
// (CRLF, LF or CR, mixed as the file has them) and its bytes whatever their encoding. The file is
// replaced atomically (link/atomic_file.h); its folder is made when missing.
//
// Plain functions over a file path: callable from any thread, one writer per file at a time.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace orv {

enum class IniWriteError {
  Unreadable,      // the file is there but cannot be read
  FolderNotMade,   // the file's folder is missing and cannot be made
  Unwritable,      // the new file cannot be written or put in place
  DiskFull,        // no room for the new file; the old one stands
};

// One key to set: section/key to value.
struct IniKey {
  QString section;
  QString key;
  QString value;
};

// The key of a full "section/key" name, as the settings reader spells it.
IniKey iniKey(const QString& name, const QString& value);

// The value as QSettings reads it back unchanged: in double quotes, with \ and " escaped.
QString iniQuoted(const QString& value);

// The text of the file after the change: section/key set to value, the key's line replaced where
// it stands, or added after the last line of its section, or the section added at the end.
QByteArray withIniKey(const QByteArray& text, const QString& section, const QString& key, const QString& value);
// The same for several keys, in their order.
QByteArray withIniKeys(const QByteArray& text, const std::vector<IniKey>& keys);

// Sets the keys in the file at path (made if missing) in one write: the file has all of them or,
// on a failure, none.
std::optional<IniWriteError> writeIniKeys(const QString& path, const std::vector<IniKey>& keys);
std::optional<IniWriteError> writeIniKey(const QString& path, const QString& section, const QString& key,
                                         const QString& value);

// The failure in words for the user, in the interface's language.
QString iniWriteErrorText(IniWriteError error, const QString& path);

}  // namespace orv
