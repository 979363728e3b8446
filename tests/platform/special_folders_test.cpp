/*
 * Tests how platform folders are found from the environment. Absolute XDG variables win, and HOME
 * supplies the fallbacks. The documents folder comes from the user-dirs file under the config
 * folder. The running program's path is also checked. Variables are set through ScopedEnv, and
 * passing nullptr leaves a variable unset for the code under test.
 */
#include "platform/special_folders.h"

#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <filesystem>

namespace {

TEST(SpecialFoldersTest, XdgVariablesWinAndRelativeOnesAreIgnored) {
  ScopedEnv home("HOME", "/home/u/");
  {
    ScopedEnv data("XDG_DATA_HOME", "/data/");
    ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
    // Trailing slashes are dropped from the values, so "/home/u/" comes back as "/home/u".
    EXPECT_EQ(platform::HomeFolder(), "/home/u");
    EXPECT_EQ(platform::UserDataFolder(), "/data");
    EXPECT_EQ(platform::UserConfigFolder(), "/cfg");
  }
  // A relative XDG_DATA_HOME is passed over in favour of HOME plus .local/share.
  ScopedEnv data("XDG_DATA_HOME", "relative/data");
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(platform::UserDataFolder(), "/home/u/.local/share");
  EXPECT_EQ(platform::UserConfigFolder(), "/home/u/.config");
}

TEST(SpecialFoldersTest, DocumentsFolderFromUserDirsElseHome) {
  ScopedTempDir dir;
  const std::string home = dir.Path();
  ScopedEnv homeEnv("HOME", home.c_str());
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  ScopedEnv docs("XDG_DOCUMENTS_DIR", nullptr);
  EXPECT_EQ(platform::UserDocumentsFolder(), home);  // no documents folder known

  std::filesystem::create_directories(home + "/.config");
  std::filesystem::create_directories(home + "/Dokumente");
  {
    // The file names the documents folder through $HOME, which must be expanded to the temporary
    // home; that folder was created first.
    std::FILE* f = std::fopen((home + "/.config/user-dirs.dirs").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(
        "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
        "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
        f);
    std::fclose(f);
  }
  EXPECT_EQ(platform::UserDocumentsFolder(), home + "/Dokumente");

  ScopedEnv explicitDocs("XDG_DOCUMENTS_DIR", (home + "/gone").c_str());  // missing: not used
  EXPECT_EQ(platform::UserDocumentsFolder(), home + "/Dokumente");
}

TEST(SpecialFoldersTest, RunningProgramPathIsThisTestProgram) {
  const std::string path = platform::RunningProgramPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(std::filesystem::is_regular_file(path));
  // This expectation depends on the test executable being built under the name platform_tests.
  EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
}

}  // namespace
