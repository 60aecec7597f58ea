/*
 * Turns settings-file problems into text in the interface's language: one line per problem naming
 * the key and what kind of value was wrong, under a header line that names the file.
 */
#include "link/settings_problems.h"

#include <QStringList>

#include "texts/ui_text.h"

namespace orv {

QString settingsProblemText(const SettingsProblem& problem) {
  using Kind = SettingsProblem::Kind;
  const QString key = QString::fromStdString(problem.key);
  switch (problem.kind) {
    case Kind::NotIni: return tx("Settings", "файл не в формате INI").text();
    case Kind::AccessPassword: return tx("Settings", "%1: пароль доступа — не 8 символов ASCII").text().arg(key);
    case Kind::Guard: return tx("Settings", "%1: не 6 шестнадцатеричных цифр").text().arg(key);
    case Kind::RestoreHash:
      return tx("Settings", "%1: не строка хэша pbkdf2-sha256 (её печатает orvanta-password-hash)").text().arg(key);
    case Kind::Language: return tx("Settings", "%1: ни ru, ни en").text().arg(key);
    // The key fills %1 and problem.limit fills %2, the upper end of the allowed range.
    case Kind::Count: return tx("Settings", "%1: не целое число от 1 до %2").text().arg(key).arg(problem.limit);
  }
  // Reached only for a kind outside the enum, and it gives the key alone.
  return key;
}

QString settingsProblemsText(const std::vector<SettingsProblem>& problems, const QString& path) {
  if (problems.empty()) return {};
  QStringList lines{
      tx("Settings", "В файле настроек %1 есть неверные значения; вместо них взяты значения по умолчанию:").text().arg(path)};
  // Each problem is indented two spaces under the header, and the lines are joined by newlines
  // with none at the end.
  for (const SettingsProblem& problem : problems) lines << QStringLiteral("  ") + settingsProblemText(problem);
  return lines.join(QLatin1Char('\n'));
}

}  // namespace orv
