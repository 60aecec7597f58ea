#pragma once
// The interface's language: Russian (the texts' own) or English (translations/orvanta_en.ts,
// embedded in the programs).
//
// Thread rule: useLanguage and currentLanguage on the main thread, with the application made.

#include <QString>
#include <QStringView>

#include <optional>

class QCoreApplication;

namespace orv {

enum class Language { Russian, English };

// "ru" / "en"; nullopt for any other code.
std::optional<Language> languageFromCode(QStringView code);
QString languageCode(Language language);

// The language the locale variables ask for: the first of LC_ALL, LC_MESSAGES and LANG that is set
// and not empty decides; an English locale ("en", "en_GB.UTF-8", ...) is English, anything else
// (or none) Russian.
Language languageFromLocale();
Language languageFromLocaleValues(const QString& lcAll, const QString& lcMessages, const QString& lang);

// Installs our translation for the language (Russian needs none and removes it). Qt sends every
// widget a LanguageChange event. False when the embedded translation is missing.
bool useLanguage(QCoreApplication& app, Language language);
Language currentLanguage();

}  // namespace orv
