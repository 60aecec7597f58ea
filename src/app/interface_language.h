#pragma once
// The window's language: chosen at start (--lang, else the remembered choice, else Russian), switched
// at once from "Вид" → "Язык" and remembered under ui/language. A switch touches no connection and no
// form value: the open windows only say their texts again.
//
// Thread rule: UI thread only.

#include <QString>

#include <optional>
#include <string>

#include "texts/language.h"

class QApplication;

namespace orv {

class MainWindow;

// The language a start asks for: the command line's --lang, else the settings file's code.
Language startLanguage(std::optional<Language> fromCommandLine, const std::string& remembered);

// Installs our translation and Qt's own for the language; every top-level window shows its texts
// again in it.
void showInterfaceIn(QApplication& app, Language language);

// Wires "Вид" → "Язык" of the window: a pick switches at once, ticks the entry and is remembered in
// the settings file at `settingsPath` (a failure to remember is told; the switch stands for this run).
void followLanguageChoice(QApplication& app, MainWindow& window, const QString& settingsPath);
// Writes ui/language into the settings file at `path`; the reason when that failed.
std::optional<QString> rememberLanguage(const QString& path, Language language);

}  // namespace orv
