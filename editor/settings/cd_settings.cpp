/*
 * Sets up the editor's settings object and publishes its fields. Plain defaults are member
 * initializers in the class, and the constructor adds the ones that depend on the program and
 * documents folders. The destructor hands over to the base's SaveOnDestroy. StaticClassInfo lists
 * each field as a named property, chained to the base class's list, and GlobalSettings is the
 * process-wide pointer the settings unit fills.
 */
#include "editor/settings/cd_settings.h"

#include "common/paths.h"

#include <exception>

namespace editor {

using common::PublishedProp;

// Zero-initialized before any code runs, so a read before the settings unit starts finds null, not
// garbage.
TcdSettings* GlobalSettings = nullptr;

namespace {

// Neutral stand-ins for the maker's own addresses.
constexpr const char* kMakerWebSite = "https://www.example.com/";
// Serves as the default presenter name as well.
constexpr const char* kMakerDomain = "example.com";
constexpr const char* kMakerEmail = "info@example.com";

}  // namespace

// Path defaults are built at run time because they depend on where the program and the documents
// folder are. One web-site default serves both the logo and the presenter.
TcdSettings::TcdSettings()
    : LogoWebSite(kMakerWebSite),
      LogoName(common::AppFilePath("Default/logo.jpg")),
      FlashSavePath(common::GetMyDocumentsFolder()),
      PExeIconPath(common::AppFilePath("Default.ico")),
      PresenterPhotoName(common::AppFilePath("Default/author.jpg")),
      PresenterName(kMakerDomain),
      PresenterEmail(kMakerEmail),
      PresenterWebSite(kMakerWebSite) {}

// Every instance, not only the global one, runs SaveOnDestroy when it ends.
TcdSettings::~TcdSettings() { SaveOnDestroy(); }

// The table is a function-local static: it is built once on the first call, its initialization is
// thread-safe, and it lives until the program ends, so the returned reference never dangles.
const common::TClassInfo& TcdSettings::StaticClassInfo() {
  // The parent entry chains in the base's properties, and a field left out of these 39 entries is
  // not in the class info. The four colour fields also give the type name TColor; the others give
  // only their name, which matches the member.
  static const common::TClassInfo info{"TcdSettings",
                                       &TBaseSettings::StaticClassInfo(),
                                       {
                                           PublishedProp<&TcdSettings::FontName>("FontName"),
                                           PublishedProp<&TcdSettings::FontSize>("FontSize"),
                                           PublishedProp<&TcdSettings::TextAlign>("TextAlign"),
                                           PublishedProp<&TcdSettings::BrushStyle>("BrushStyle"),
                                           PublishedProp<&TcdSettings::BrushColor>("BrushColor", "TColor"),
                                           PublishedProp<&TcdSettings::LineColor>("LineColor", "TColor"),
                                           PublishedProp<&TcdSettings::LineWidth>("LineWidth"),
                                           PublishedProp<&TcdSettings::TextColor>("TextColor", "TColor"),
                                           PublishedProp<&TcdSettings::FillColor>("FillColor", "TColor"),
                                           PublishedProp<&TcdSettings::BorderSize>("BorderSize"),
                                           PublishedProp<&TcdSettings::Transparent>("Transparent"),
                                           PublishedProp<&TcdSettings::TextFontName>("TextFontName"),
                                           PublishedProp<&TcdSettings::TextFontSize>("TextFontSize"),
                                           PublishedProp<&TcdSettings::IsFill>("IsFill"),
                                           PublishedProp<&TcdSettings::LogoWebSite>("LogoWebSite"),
                                           PublishedProp<&TcdSettings::LogoName>("LogoName"),
                                           PublishedProp<&TcdSettings::LogoWidth>("LogoWidth"),
                                           PublishedProp<&TcdSettings::LogoHeight>("LogoHeight"),
                                           PublishedProp<&TcdSettings::FlashSavePath>("FlashSavePath"),
                                           PublishedProp<&TcdSettings::FlashName>("FlashName"),
                                           PublishedProp<&TcdSettings::FlashTitle>("FlashTitle"),
                                           PublishedProp<&TcdSettings::FlashCaption>("FlashCaption"),
                                           PublishedProp<&TcdSettings::FlashType>("FlashType"),
                                           PublishedProp<&TcdSettings::PHtmlTitle>("PHtmlTitle"),
                                           PublishedProp<&TcdSettings::PHtmlKeyWord>("PHtmlKeyWord"),
                                           PublishedProp<&TcdSettings::PHtmlDescription>("PHtmlDescription"),
                                           PublishedProp<&TcdSettings::PExeCaption>("PExeCaption"),
                                           PublishedProp<&TcdSettings::PExeIconPath>("PExeIconPath"),
                                           PublishedProp<&TcdSettings::PExeWindowMode>("PExeWindowMode"),
                                           PublishedProp<&TcdSettings::PExeWindowWidth>("PExeWindowWidth"),
                                           PublishedProp<&TcdSettings::PExeWindowHeight>("PExeWindowHeight"),
                                           PublishedProp<&TcdSettings::PresenterPhotoName>("PresenterPhotoName"),
                                           PublishedProp<&TcdSettings::PresenterName>("PresenterName"),
                                           PublishedProp<&TcdSettings::PresenterEmail>("PresenterEmail"),
                                           PublishedProp<&TcdSettings::PresenterWebSite>("PresenterWebSite"),
                                           PublishedProp<&TcdSettings::PresenterInfo>("PresenterInfo"),
                                           PublishedProp<&TcdSettings::ShowLogo>("ShowLogo"),
                                           PublishedProp<&TcdSettings::ShowAuthorInfo>("ShowAuthorInfo"),
                                           PublishedProp<&TcdSettings::ShowSlideList>("ShowSlideList"),
                                       }};
  return info;
}

}  // namespace editor
