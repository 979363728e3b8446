#include "player/cd_settings.h"

#include "common/paths.h"

#include <exception>
#include <iostream>

namespace player {

using common::PublishedProp;

TcdSettings* GlobalSettings = nullptr;

TcdSettings::TcdSettings()
    : OutputDir(common::GetMyDocumentsFolder()), PExeIconPath(common::AppFilePath("Default.ico"))
{
}

TcdSettings::~TcdSettings() { SaveOnDestroy(); }

const common::TClassInfo& TcdSettings::StaticClassInfo()
{
  static const common::TClassInfo info{"TcdSettings", &TBaseSettings::StaticClassInfo(), {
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

TcdSettingsUnit::TcdSettingsUnit() : FSettings(std::make_unique<TcdSettings>())
{
  GlobalSettings = FSettings.get();
  GlobalSettings->RegistryKey = kSettingsRegistryKey;
  try {
    GlobalSettings->LoadSettings();
  } catch (const std::exception& e) {
    FLoadError = e.what();
  }
}

TcdSettingsUnit::~TcdSettingsUnit()
{
  // The book has been played and its files are gone by now; a settings store that cannot
  // be written must not turn the end of the run into a crash, but it is worth a word.
  try {
    if (FSettings->AutoLoad) FSettings->SaveSettings();
  } catch (const std::exception& e) {
    std::cerr << "preview: the settings could not be saved: " << e.what() << '\n';
  }
  FSettings->AutoLoad = false;  // saved above; the destructor must not try again
  FSettings.reset();
  GlobalSettings = nullptr;
}

}  // namespace player
