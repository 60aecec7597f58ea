#pragma once
// The malformed values of the settings file in words for the user: the window shows them in a
// message box, orvanta-cli on standard error. Keys and what was wrong only, never a value.

#include <QString>

#include <vector>

#include "settings/settings.h"

namespace orv {

// One problem, in the interface's language.
QString settingsProblemText(const SettingsProblem& problem);

// A line that names the file, then each problem on a line of its own; empty when there are none.
QString settingsProblemsText(const std::vector<SettingsProblem>& problems, const QString& path);

}  // namespace orv
