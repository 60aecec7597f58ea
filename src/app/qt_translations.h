#pragma once
// Qt's own texts (file dialogs, the standard buttons of message boxes) in the interface's
// language, from the translations the system's Qt ships (Debian: qt6-translations-l10n).
//
// Thread rule: UI thread only, with the application made.

#include <QString>

class QCoreApplication;

namespace orv {

// Replaces the Qt translation installed before (if any) by the one for `language` ("ru"); "en"
// needs none. False when the system has none for it: Qt then speaks its built-in English.
bool useQtTranslation(QCoreApplication& app, const QString& language);

}  // namespace orv
