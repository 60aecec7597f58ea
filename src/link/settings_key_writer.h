#pragma once
// Sets one key of an INI settings file and leaves every other line, comment and blank as it
// stands (QSettings would rewrite the whole file). The file is replaced atomically.
//
// Plain functions over a file path: callable from any thread, one writer per file at a time.

#include <QString>

#include <optional>

namespace orv {

// The value as QSettings reads it back unchanged: in double quotes, with \ and " escaped.
QString iniQuoted(const QString& value);

// Sets section/key to value: the key's line is replaced where it stands, or added at the end of
// its section, or the section is added at the end of the file (made if missing). Returns the
// reason when the file cannot be read or written.
std::optional<QString> writeIniKey(const QString& path, const QString& section, const QString& key,
                                   const QString& value);

}  // namespace orv
