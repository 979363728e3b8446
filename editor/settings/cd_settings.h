#pragma once

#include "common/base_settings.h"
#include "common/settings_unit.h"

#include <cstdint>
#include <memory>
#include <string>

namespace editor {

// A colour as the books store it: 0x00BBGGRR.
using TColor = std::int32_t;

// The editor's settings: drawing defaults, sequence-label style, logo and presenter,
// and everything the Publish and Advanced dialogs ask for. Stored under
// "Software\Corvale\Leafcast\Setting"; every field is a property of the same name.
class TcdSettings final : public common::TBaseSettings {
 public:
  TcdSettings();  // the defaults below; paths from the program and documents folders
  ~TcdSettings() override;

  static const common::TClassInfo& StaticClassInfo();
  const common::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  std::string FontName = "Tahoma";
  int FontSize = 21;
  int TextAlign = 0;
  int BrushStyle = 0;
  TColor BrushColor = 255;
  TColor LineColor = 255;
  int LineWidth = 12;
  TColor TextColor = 16777215;
  TColor FillColor = 0;
  int BorderSize = 1;
  int Transparent = 255;
  std::string TextFontName = "Tahoma";
  int TextFontSize = 12;
  bool IsFill = true;
  std::string LogoWebSite;
  std::string LogoName;
  int LogoWidth = 299;
  int LogoHeight = 49;
  std::string FlashSavePath;
  std::string FlashName = "My Flash";
  std::string FlashTitle = "My Flash";
  std::string FlashCaption = "No Title";
  int FlashType = 0;  // 0 HTML folder, 1 ZIP, 2 EXE book
  std::string PHtmlTitle = "Demo";
  std::string PHtmlKeyWord;
  std::string PHtmlDescription;
  std::string PExeCaption = "Demo";
  std::string PExeIconPath;
  int PExeWindowMode = 1;  // 0 maximized, 1 custom size, 2 full screen
  std::string PExeWindowWidth = "800";
  std::string PExeWindowHeight = "600";
  std::string PresenterPhotoName;
  std::string PresenterName;
  std::string PresenterEmail;
  std::string PresenterWebSite;
  std::string PresenterInfo = "Your information here!";
  bool ShowLogo = true;
  bool ShowAuthorInfo = true;
  bool ShowSlideList = true;
};

inline constexpr const char* kSettingsRegistryKey = "Software\\Corvale\\Leafcast\\Setting";

// The one instance for the whole run; borrowed from the TcdSettingsUnit that owns it, null
// outside its lifetime.
extern TcdSettings* GlobalSettings;

// Start-up and shut-down of the settings around the whole program (see TSettingsUnit).
class TcdSettingsUnit : public common::TSettingsUnit<TcdSettings> {
 public:
  TcdSettingsUnit() : TSettingsUnit(GlobalSettings, kSettingsRegistryKey, "leafcast") {}
};

}  // namespace editor
