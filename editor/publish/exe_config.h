#pragma once

#include "common/protocol/exe_config.h"

namespace editor {
class TcdSettings;
}

// The window an EXE book opens, from PExeCaption, PExeWindowMode, PExeWindowWidth and
// PExeWindowHeight.
protocol::ExeWindowSettings ExeWindowSettingsFrom(const editor::TcdSettings& settings);
