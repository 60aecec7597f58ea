#pragma once
// The user's settings file as a command reads it: malformed values keep their defaults and are
// told on standard error (results keep standard output), once per process.
//
// Thread rule: the command's thread.

#include "settings/settings.h"

namespace orv::cli {

Settings loadCliSettings();

}  // namespace orv::cli
