/*
 * Defines the player's settings object: its defaults, the global pointer to the running instance,
 * and the class description that lists its published fields by name, chained to the base settings'
 * description.
 */
#include "player/cd_settings.h"

#include "common/paths.h"

#include <exception>

namespace player {

using common::PublishedProp;

// Starts null until an instance is put here.
TcdSettings* GlobalSettings = nullptr;

TcdSettings::TcdSettings()
    : OutputDir(common::GetMyDocumentsFolder()), PExeIconPath(common::AppFilePath("Default.ico")) {}

// Saving is left to the base class's SaveOnDestroy, called here while the derived fields still
// exist.
TcdSettings::~TcdSettings() { SaveOnDestroy(); }

const common::TClassInfo& TcdSettings::StaticClassInfo() {
  // A function-local static, built once on the first call with initialization the language makes
  // thread-safe. It names all 13 fields the class declares, so a new field needs its own entry to
  // be listed.
  static const common::TClassInfo info{"TcdSettings",
                                       &TBaseSettings::StaticClassInfo(),
                                       {
                                           PublishedProp<&TcdSettings::OutputDir>("OutputDir"),
                                           PublishedProp<&TcdSettings::OutputFilename>("OutputFilename"),
                                           PublishedProp<&TcdSettings::OutputTitle>("OutputTitle"),
                                           PublishedProp<&TcdSettings::OutputType>("OutputType"),
                                           PublishedProp<&TcdSettings::PHtmlTitle>("PHtmlTitle"),
                                           PublishedProp<&TcdSettings::PHtmlKeyword>("PHtmlKeyword"),
                                           PublishedProp<&TcdSettings::PHtmlDescription>("PHtmlDescription"),
                                           PublishedProp<&TcdSettings::PHtmlScripts>("PHtmlScripts"),
                                           PublishedProp<&TcdSettings::PExeCaption>("PExeCaption"),
                                           PublishedProp<&TcdSettings::PExeIconPath>("PExeIconPath"),
                                           PublishedProp<&TcdSettings::PExeWindowSize>("PExeWindowSize"),
                                           PublishedProp<&TcdSettings::PExeCustomWidth>("PExeCustomWidth"),
                                           PublishedProp<&TcdSettings::PExeCustomHeight>("PExeCustomHeight"),
                                       }};
  return info;
}

}  // namespace player
