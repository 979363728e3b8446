/*
 * Checks the editor settings and their unit. It covers the property table's order, names and
 * defaults, the unit loading from the registry store when made and saving when destroyed, and a
 * stored save path kept even for a folder that is gone. It also covers a wrongly typed stored
 * value: it is reported, the others still load, and it stays in the store. The fixture points the
 * store and the documents folder at fresh temporary folders through environment variables.
 */
#include "editor/settings/cd_settings.h"

#include "common/paths.h"
#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

namespace {

using editor::GlobalSettings;
using editor::TcdSettings;
using editor::TcdSettingsUnit;

class CdSettingsTest : public ::testing::Test {
 protected:
  ScopedTempDir FStore;
  ScopedTempDir FDocs;
  // Declared after FStore and FDocs, whose paths these variables take.
  ScopedEnv FRoot{"LEAFCAST_REGISTRY_DIR", FStore.Path().c_str()};
  ScopedEnv FDocsEnv{"XDG_DOCUMENTS_DIR", FDocs.Path().c_str()};

  static platform::Registry OpenStore() {
    platform::Registry reg;
    // EXPECT, not ASSERT, since a fatal assertion cannot sit in a function that returns a value.
    EXPECT_TRUE(reg.OpenKey(editor::kSettingsRegistryKey, true));
    return reg;
  }
};

TEST_F(CdSettingsTest, ThirtyNinePropertiesInOrderWithTheirDefaults) {
  TcdSettings s;
  s.AutoLoad = false;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"FontName", "Tahoma"},
      {"FontSize", "21"},
      {"TextAlign", "0"},
      {"BrushStyle", "0"},
      {"BrushColor", "255"},
      {"LineColor", "255"},
      {"LineWidth", "12"},
      {"TextColor", "16777215"},
      {"FillColor", "0"},
      {"BorderSize", "1"},
      {"Transparent", "255"},
      {"TextFontName", "Tahoma"},
      {"TextFontSize", "12"},
      {"IsFill", "1"},
      {"LogoWebSite", "https://www.example.com/"},
      {"LogoName", common::AppFilePath("Default/logo.jpg")},
      {"LogoWidth", "299"},
      {"LogoHeight", "49"},
      {"FlashSavePath", FDocs.Path() + "/"},
      {"FlashName", "My Flash"},
      {"FlashTitle", "My Flash"},
      {"FlashCaption", "No Title"},
      {"FlashType", "0"},
      {"PHtmlTitle", "Demo"},
      {"PHtmlKeyWord", ""},
      {"PHtmlDescription", ""},
      {"PExeCaption", "Demo"},
      {"PExeIconPath", common::AppFilePath("Default.ico")},
      {"PExeWindowMode", "1"},
      {"PExeWindowWidth", "800"},
      {"PExeWindowHeight", "600"},
      {"PresenterPhotoName", common::AppFilePath("Default/author.jpg")},
      {"PresenterName", "example.com"},
      {"PresenterEmail", "info@example.com"},
      {"PresenterWebSite", "https://www.example.com/"},
      {"PresenterInfo", "Your information here!"},
      {"ShowLogo", "1"},
      {"ShowAuthorInfo", "1"},
      {"ShowSlideList", "1"},
  };
  // The 39 settings follow four other properties, so entry i of the list is property i + 4.
  ASSERT_EQ(common::GetPropCount(s), 4 + 39);
  for (size_t i = 0; i < expected.size(); ++i) {
    const common::TPropInfo& prop = common::GetPropInfo(s, static_cast<int>(i) + 4);
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(prop.Name, expected[i].first);
    const common::TPropValue value = prop.Get(s);
    // Values are compared as text: strings as they are and integers in decimal, so colours appear
    // as plain numbers.
    const std::string text = std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                                        : std::to_string(std::get<std::int64_t>(value));
    EXPECT_EQ(text, expected[i].second);
  }
}

TEST_F(CdSettingsTest, UnitLoadsAtStartAndSavesAtTheEnd) {
  {
    TcdSettingsUnit unit;
    ASSERT_NE(GlobalSettings, nullptr);
    EXPECT_EQ(unit.LoadError(), "");
    EXPECT_EQ(GlobalSettings->RegistryKey, "Software\\Corvale\\Leafcast\\Setting");
    // Changed in memory only; the second unit sees it only if the first one saved it on
    // destruction.
    GlobalSettings->LineColor = 0x00FF00;  // a drawing colour, no dialog opened
  }
  // Destroying the unit clears GlobalSettings and writes all 39 values to the store.
  EXPECT_EQ(GlobalSettings, nullptr);
  EXPECT_EQ(OpenStore().GetValueNames().size(), 39u);
  {
    TcdSettingsUnit unit;
    EXPECT_EQ(GlobalSettings->LineColor, 0x00FF00);
  }
}

TEST_F(CdSettingsTest, StoredSavePathWinsEvenWhenTheFolderIsGone) {
  OpenStore().WriteString("FlashSavePath", "/no/longer/there/");
  TcdSettingsUnit unit;
  // The stored path is taken as it is, not replaced by the default documents folder.
  EXPECT_EQ(GlobalSettings->FlashSavePath, "/no/longer/there/");
}

TEST_F(CdSettingsTest, AWronglyTypedValueIsReportedAndTheRestSurvivesTheExit) {
  {
    platform::Registry reg = OpenStore();
    reg.WriteString("FontSize", "big");
    reg.WriteString("PresenterName", "Ada");
    reg.WriteInteger("ShowSlideList", 0);
  }
  {
    TcdSettingsUnit unit;
    // The bad value is reported by name and its default of 21 kept, while the other two stored
    // values still load.
    EXPECT_EQ(unit.LoadError(), "Invalid data type for 'FontSize'");
    EXPECT_EQ(GlobalSettings->FontSize, 21);
    EXPECT_EQ(GlobalSettings->PresenterName, "Ada");
    EXPECT_FALSE(GlobalSettings->ShowSlideList);
  }
  // On exit the loaded values are written back, yet the wrongly typed one is not overwritten with
  // its default.
  platform::Registry reg = OpenStore();
  EXPECT_EQ(reg.ReadString("PresenterName"), "Ada");
  EXPECT_EQ(reg.ReadInteger("ShowSlideList"), 0);
  EXPECT_EQ(reg.ReadString("FontSize"), "big");  // the user's value, still there to be mended
}

}  // namespace
