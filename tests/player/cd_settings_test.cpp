/*
 * Tests the player's settings object and the unit that owns it. The settings expose four leading
 * properties and then thirteen published ones with fixed defaults. A first run writes those
 * defaults to the store, values already stored go back unchanged, a wrongly typed value is
 * reported while the rest still load, and a failed final save is printed rather than thrown. While
 * a TcdSettingsUnit lives, GlobalSettings points at its settings; when the unit is destroyed the
 * settings are saved and the pointer is null again.
 */
#include "player/cd_settings.h"

#include "common/paths.h"
#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using player::GlobalSettings;
using player::TcdSettings;
using player::TcdSettingsUnit;

class PlayerSettingsTest : public ::testing::Test {
 protected:
  ScopedTempDir FStore;
  ScopedTempDir FDocs;
  // Members are built in declaration order, so FStore and FDocs already exist when these two take
  // their paths. Every test therefore gets its own store and documents folder.
  ScopedEnv FRoot{"LEAFCAST_REGISTRY_DIR", FStore.Path().c_str()};
  ScopedEnv FDocsEnv{"XDG_DOCUMENTS_DIR", FDocs.Path().c_str()};

  // EXPECT_TRUE is used here rather than ASSERT_TRUE because gtest's ASSERT macros can only be
  // used in functions that return void.
  static platform::Registry OpenStore() {
    platform::Registry reg;
    EXPECT_TRUE(reg.OpenKey(player::kSettingsRegistryKey, true));
    return reg;
  }
};

TEST_F(PlayerSettingsTest, ThirteenPropertiesInOrderWithTheirDefaults) {
  TcdSettings s;
  s.AutoLoad = false;
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"OutputDir", FDocs.Path() + "/"},
      {"OutputFilename", "index"},
      {"OutputTitle", "demo"},
      {"OutputType", "0"},
      {"PHtmlTitle", "Demo"},
      {"PHtmlKeyword", ""},
      {"PHtmlDescription", ""},
      {"PHtmlScripts", ""},
      {"PExeCaption", "Demo"},
      {"PExeIconPath", common::AppFilePath("Default.ico")},
      {"PExeWindowSize", "1"},
      {"PExeCustomWidth", "800"},
      {"PExeCustomHeight", "600"},
  };
  // The published properties sit at indices 4 to 16. For example, i = 0 reads property 4,
  // "OutputDir", and i = 12 reads property 16, "PExeCustomHeight".
  ASSERT_EQ(common::GetPropCount(s), 4 + 13);
  for (size_t i = 0; i < expected.size(); ++i) {
    const common::TPropInfo& prop = common::GetPropInfo(s, static_cast<int>(i) + 4);
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(prop.Name, expected[i].first);
    const common::TPropValue value = prop.Get(s);
    // A property value holds either a string or a 64-bit integer. Integers are turned into decimal
    // text so that one table of strings covers both kinds; OutputType 0 compares as "0".
    const std::string text = std::holds_alternative<std::string>(value) ? std::get<std::string>(value)
                                                                        : std::to_string(std::get<std::int64_t>(value));
    EXPECT_EQ(text, expected[i].second);
  }
}

TEST_F(PlayerSettingsTest, FirstRunLeavesTheThirteenDefaultsInTheStore) {
  {
    TcdSettingsUnit unit;
    // The pointer is set only while the unit is in scope; the check after the block expects null.
    ASSERT_NE(GlobalSettings, nullptr);
    EXPECT_EQ(unit.LoadError(), "");
    EXPECT_EQ(GlobalSettings->RegistryKey, "Software\\Corvale\\Tessaly\\Setting");
  }
  EXPECT_EQ(GlobalSettings, nullptr);
  platform::Registry reg = OpenStore();
  // The store holds 13 values, not 17, so the four leading properties are not among what is
  // written.
  EXPECT_EQ(reg.GetValueNames().size(), 13u);
  EXPECT_EQ(reg.ReadString("OutputDir"), FDocs.Path() + "/");
  EXPECT_EQ(reg.ReadString("PExeIconPath"), common::AppFilePath("Default.ico"));
  EXPECT_EQ(reg.ReadInteger("PExeWindowSize"), 1);
}

// A book run from another folder must not move the stored icon path to its own folder.
TEST_F(PlayerSettingsTest, StoredValuesAreWrittenBackUnchanged) {
  {
    platform::Registry reg = OpenStore();
    // These values are written before any unit exists, so the unit's load finds them and its save
    // must write them back as they were.
    reg.WriteString("PExeIconPath", "/first/run/Default.ico");
    reg.WriteInteger("OutputType", 2);
  }
  { TcdSettingsUnit unit; }
  platform::Registry reg = OpenStore();
  EXPECT_EQ(reg.ReadString("PExeIconPath"), "/first/run/Default.ico");
  EXPECT_EQ(reg.ReadInteger("OutputType"), 2);
}

TEST_F(PlayerSettingsTest, AWronglyTypedValueIsReportedAndTheRestIsKept) {
  {
    platform::Registry reg = OpenStore();
    // A string is stored where an integer is expected.
    reg.WriteString("OutputType", "zip");
    reg.WriteString("PExeCaption", "Atlas");
  }
  {
    TcdSettingsUnit unit;
    // The message names the property whose value had the wrong type.
    EXPECT_EQ(unit.LoadError(), "Invalid data type for 'OutputType'");
    // Loading goes on past the bad value, so the caption still comes from the store.
    EXPECT_EQ(GlobalSettings->PExeCaption, "Atlas");
  }
  EXPECT_EQ(OpenStore().ReadString("PExeCaption"), "Atlas");
}

// The store lies below a plain file, so nothing can be written there, not even by root.
TEST_F(PlayerSettingsTest, AFailedFinalSaveIsReportedNotThrown) {
  const std::string blocker = FStore / "plain-file";
  { std::ofstream(blocker) << "x"; }
  // The store path now runs through a plain file, so the folder for the store cannot be created
  // and the save fails.
  ScopedEnv unwritable("LEAFCAST_REGISTRY_DIR", (blocker + "/store").c_str());
  // The unit reports its failed save on stderr from its destructor, so stderr is captured around
  // the unit's whole life.
  testing::internal::CaptureStderr();
  { TcdSettingsUnit unit; }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the settings could not be saved"), std::string::npos) << said;
  // The global pointer is cleared even though the save failed.
  EXPECT_EQ(GlobalSettings, nullptr);
}

}  // namespace
