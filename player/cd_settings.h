#pragma once

#include "common/base_settings.h"
#include "common/settings_unit.h"

#include <memory>
#include <string>

namespace player {

// The player's settings: the output settings of a publish run, under a key of the player's
// own. Nothing in the player reads or changes them; every run loads them at its start and
// writes them back at its end, so a first run leaves the defaults in the store.
class TcdSettings final : public common::TBaseSettings {
 public:
  TcdSettings();  // the defaults below; two paths from the documents and program folders
  ~TcdSettings() override;

  static const common::TClassInfo& StaticClassInfo();
  const common::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  std::string OutputDir;
  std::string OutputFilename = "index";
  std::string OutputTitle = "demo";
  int OutputType = 0;
  std::string PHtmlTitle = "Demo";
  std::string PHtmlKeyword;
  std::string PHtmlDescription;
  std::string PHtmlScripts;
  std::string PExeCaption = "Demo";
  std::string PExeIconPath;
  int PExeWindowSize = 1;
  std::string PExeCustomWidth = "800";
  std::string PExeCustomHeight = "600";
};

inline constexpr const char* kSettingsRegistryKey = "Software\\Corvale\\Tessaly\\Setting";

// The one instance for the whole run; borrowed from the TcdSettingsUnit that owns it, null
// outside its lifetime.
extern TcdSettings* GlobalSettings;

// Start-up and shut-down of the settings around the whole program (see TSettingsUnit).
class TcdSettingsUnit : public common::TSettingsUnit<TcdSettings> {
 public:
  TcdSettingsUnit() : TSettingsUnit(GlobalSettings, kSettingsRegistryKey, "preview") {}
};

}  // namespace player
