/*
 * Copies the four EXE window settings into the protocol's struct, turning the text fields into
 * QString.
 */
#include "editor/publish/exe_config.h"

#include "editor/settings/cd_settings.h"

protocol::ExeWindowSettings ExeWindowSettingsFrom(const editor::TcdSettings& settings) {
  return {QString::fromStdString(settings.PExeCaption), settings.PExeWindowMode,
          QString::fromStdString(settings.PExeWindowWidth), QString::fromStdString(settings.PExeWindowHeight)};
}
