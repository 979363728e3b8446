#pragma once

#include "common/base_settings.h"

#include <string>

namespace editor {

// What the user is told once at start-up when the stored settings could not all be read:
// the settings whose stored value was not loaded (their defaults are used, the stored
// values stay until changed) and the settings file that was set aside. Empty when every
// setting was read.
std::string SettingsProblemsText(const common::TBaseSettings& settings);

}  // namespace editor
