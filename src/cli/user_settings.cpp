/*
 * Each call reloads the settings, but only the first call that meets problems prints them; `told`
 * keeps later calls silent.
 */
#include "cli/user_settings.h"

#include <cstdio>

#include "link/settings_problems.h"

namespace orv::cli {

Settings loadCliSettings() {
  static bool told = false;
  Settings settings = loadUserSettings();
  if (!told && !settings.problems.empty()) {
    told = true;
    const QByteArray text = settingsProblemsText(settings.problems, userSettingsPath()).toUtf8();
    std::fprintf(stderr, "%s\n", text.constData());
  }
  return settings;
}

}  // namespace orv::cli
