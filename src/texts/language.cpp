/*
 * Maps language codes and locale variables to a Language and switches the application's installed
 * translation. useLanguage finds an earlier translator by its object name among the application's
 * direct children and removes it. It then installs a fresh one, loaded from the embedded English
 * file, only when English is asked for. gCurrent records the language that actually took effect,
 * so currentLanguage reports Russian after a failed load.
 */
#include "texts/language.h"

#include <QCoreApplication>
#include <QTranslator>

namespace orv {
namespace {

// The object name that marks our translator among the application's children, so the next
// useLanguage call can find and remove it.
constexpr const char* kTranslatorName = "orvantaTranslation";
constexpr const char* kEnglishFile = ":/i18n/orvanta_en.qm";

// Main thread only (see the header).
Language gCurrent = Language::Russian;

}  // namespace

std::optional<Language> languageFromCode(QStringView code) {
  if (code == u"ru") return Language::Russian;
  if (code == u"en") return Language::English;
  return std::nullopt;
}

QString languageCode(Language language) {
  return language == Language::English ? QStringLiteral("en") : QStringLiteral("ru");
}

Language languageFromLocaleValues(const QString& lcAll, const QString& lcMessages, const QString& lang) {
  // LC_ALL outranks LC_MESSAGES, which outranks LANG, and the first non-empty value decides even
  // when it is not English: LC_ALL=C with LANG=en_US gives Russian.
  for (const QString& value : {lcAll, lcMessages, lang}) {
    if (value.isEmpty()) continue;
    // "en", "en_US", "en_GB.UTF-8", "en@boldquot"; "C" and "POSIX" are no English choice.
    const bool english = value == QLatin1String("en") || value.startsWith(QLatin1String("en_")) ||
                         value.startsWith(QLatin1String("en.")) || value.startsWith(QLatin1String("en@"));
    return english ? Language::English : Language::Russian;
  }
  return Language::Russian;
}

Language languageFromLocale() {
  return languageFromLocaleValues(qEnvironmentVariable("LC_ALL"), qEnvironmentVariable("LC_MESSAGES"),
                                  qEnvironmentVariable("LANG"));
}

bool useLanguage(QCoreApplication& app, Language language) {
  if (auto* old = app.findChild<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(old);
    old->setObjectName(QString());  // found no more while it waits to be deleted
    old->deleteLater();
  }
  // Reset before anything can fail: the old translator is already gone, so until English is
  // installed the interface is Russian.
  gCurrent = Language::Russian;
  if (language == Language::Russian) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(QLatin1String(kTranslatorName));
  // Either a failed load or a refused install drops the new translator and leaves Russian in
  // place, and the caller gets false.
  if (!translator->load(QString::fromLatin1(kEnglishFile)) || !QCoreApplication::installTranslator(translator)) {
    translator->deleteLater();
    return false;
  }
  gCurrent = language;
  return true;
}

Language currentLanguage() { return gCurrent; }

}  // namespace orv
