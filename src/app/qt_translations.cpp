#include "app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orv {
namespace {

constexpr const char* kQtTranslationName = "qtTranslation";

}  // namespace

bool useQtTranslation(QCoreApplication& app, const QString& language) {
  if (auto* old = app.findChild<QTranslator*>(QLatin1String(kQtTranslationName), Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(old);
    old->setObjectName(QString());  // found no more while it waits to be deleted
    old->deleteLater();
  }
  // Qt's built-in texts are English already (its own English file holds only plural forms).
  if (language == QLatin1String("en")) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(QLatin1String(kQtTranslationName));
  if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    translator->deleteLater();
    return false;
  }
  return true;
}

}  // namespace orv
