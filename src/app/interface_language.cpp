/*
 * Picks the start language, installs the program's and Qt's translations, and has every open
 * top-level window say its texts again. It also wires the main window's language menu, so that a
 * pick switches the language, ticks the entry and writes it to the settings file in one step. A
 * failed write becomes text shown in a warning box that does not block.
 */
#include "app/interface_language.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "app/main_window.h"
#include "app/qt_translations.h"
#include "link/diagnostics.h"
#include "link/settings_key_writer.h"
#include "settings/settings.h"
#include "ui/live_texts.h"

namespace orv {

Language startLanguage(std::optional<Language> fromCommandLine, const std::string& remembered) {
  if (fromCommandLine) return *fromCommandLine;
  // A remembered code that languageFromCode does not know falls back to Russian and does not stop
  // the start.
  return languageFromCode(QString::fromStdString(remembered)).value_or(Language::Russian);
}

void showInterfaceIn(QApplication& app, Language language) {
  // Either missing translation is only logged; the switch still goes ahead with whatever was
  // installed.
  if (!useLanguage(app, language)) diag("the English translation is missing from the program");
  // Without Qt's own file its dialogs and standard buttons would speak English in a Russian window.
  if (!useQtTranslation(app, languageCode(language)))
    diag("Qt translation for " + languageCode(language).toStdString() + " not found");
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* window : windows) retranslate(window);
}

void followLanguageChoice(QApplication& app, MainWindow& window, const QString& settingsPath) {
  // Ticks the language installed at the start, so the menu matches it before any pick.
  window.markLanguage(currentLanguage());
  QObject::connect(&window, &MainWindow::languageChosen, &window, [&app, &window, settingsPath](Language language) {
    showInterfaceIn(app, language);
    window.markLanguage(language);
    // The switch has already taken effect, so a failure to remember is only reported and nothing
    // is undone.
    if (const auto failure = rememberLanguage(settingsPath, language)) {
      auto* box = new QMessageBox(QMessageBox::Warning, tx("Language", "Язык"),
                                  tx("Language", "Язык сменён, но не запомнен: %1").text().arg(*failure),
                                  QMessageBox::Ok, &window);
      box->setObjectName(QStringLiteral("languageNotRemembered"));
      // open() shows the box without blocking this slot, and WA_DeleteOnClose frees it once it is
      // dismissed.
      box->setAttribute(Qt::WA_DeleteOnClose);
      box->open();
    }
  });
}

std::optional<QString> rememberLanguage(const QString& path, Language language) {
  const QString key = QString::fromLatin1(kInterfaceLanguageKey);
  // The key is split at its first slash into section and key: "ui/language" gives section "ui" and
  // key "language".
  const auto error = writeIniKey(path, key.section(u'/', 0, 0), key.section(u'/', 1), languageCode(language));
  if (!error) return std::nullopt;
  return iniWriteErrorText(*error, path);
}

}  // namespace orv
