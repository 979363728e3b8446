/*
 * Checks the string helpers that split and join paths, and the folders derived from the running
 * program and from XDG environment variables. It also checks the writer that saves text with CR LF
 * line ends. ScopedEnv sets or clears a variable and ScopedTempDir holds the files written.
 */
#include "common/paths.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>
#include <filesystem>

namespace {

TEST(PathsTest, AddBackslash) {
  // A separator is added only when missing, and an empty path stays empty rather than becoming the
  // root.
  EXPECT_EQ(common::AddBackslash("/home"), "/home/");
  EXPECT_EQ(common::AddBackslash("/home/x/"), "/home/x/");
  EXPECT_EQ(common::AddBackslash("/"), "/");
  EXPECT_EQ(common::AddBackslash(""), "");
}

TEST(PathsTest, FileNameParts) {
  struct Case {
    const char* path;
    const char* name;
    const char* folder;
    const char* ext;
    const char* noExt;
  };
  // Only the last dot of the file name starts the extension, and a dot in a folder name counts for
  // nothing. A trailing dot is an extension of its own, and a path ending in a separator has an
  // empty name.
  const Case cases[] = {
      {"/a/b.c.jpg", "b.c.jpg", "/a/", ".jpg", "b.c"},
      {"/a.b/c", "c", "/a.b/", "", "c"},
      {"/a/b.", "b.", "/a/", ".", "b"},
      {"plain", "plain", "", "", "plain"},
      {"/dir/", "", "/dir/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(common::ExtractFileName(c.path), c.name);
    EXPECT_EQ(common::ExtractFilePath(c.path), c.folder);
    EXPECT_EQ(common::ExtractFileExt(c.path), c.ext);
    EXPECT_EQ(common::FileNameNoExt(c.path), c.noExt);
  }
}

TEST(PathsTest, ProgramFolderPaths) {
  const std::string exe = common::GetAppExeName();
  // The program folder is the executable's path up to and including its last separator.
  EXPECT_EQ(common::AppFolder(), exe.substr(0, exe.rfind('/') + 1));
  EXPECT_EQ(common::AppFilePath("Default/logo.jpg"), common::AppFolder() + "Default/logo.jpg");
}

TEST(PathsTest, SpecialFolders) {
  ScopedTempDir dir;
  ScopedEnv data("XDG_DATA_HOME", (dir / "data").c_str());
  ScopedEnv docs("XDG_DOCUMENTS_DIR", dir.Path().c_str());
  // The data folder is XDG_DATA_HOME as given, with no trailing separator, while the documents
  // folder gets one.
  EXPECT_EQ(common::GetCommonAppDataFolder(), dir / "data");
  EXPECT_EQ(common::GetMyDocumentsFolder(), dir.Path() + "/");
}

TEST(PathsTest, NoHomeAtAllStopsInsteadOfUsingTheRoot) {
  ScopedEnv data("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  ScopedEnv docs("XDG_DOCUMENTS_DIR", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", nullptr);
  // The account's own home folder still counts; only a user without one gets the error.
  if (common::GetMyDocumentsFolder().empty()) {
    EXPECT_THROW(common::GetCommonAppDataFolder(), std::runtime_error);
  } else {
    // Otherwise the result must be a real path, not "/.local/share" built on an empty home.
    EXPECT_NE(common::GetCommonAppDataFolder().front(), '\0');
    EXPECT_NE(common::GetCommonAppDataFolder(), "/.local/share");
  }
}

TEST(PathsTest, SaveTextToFileWritesCrLfLines) {
  ScopedTempDir dir;
  const std::string path = dir / "out.txt";
  struct Case {
    const char* text;
    const char* expected;
  };
  // CR, LF and CR LF all become CR LF, and a last line without an ending gets one. Blank lines are
  // kept, and empty text writes an empty file.
  const Case cases[] = {
      {"", ""},
      {"one", "one\r\n"},
      {"a\r\nb\rc\nd\n", "a\r\nb\r\nc\r\nd\r\n"},
      {"a\n\nb", "a\r\n\r\nb\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    common::SaveTextToFile(path, c.text);
    std::string written;
    ASSERT_TRUE(platform::ReadWholeFile(path, written));
    EXPECT_EQ(written, c.expected);
  }
  // A folder that does not exist is reported with an exception.
  EXPECT_THROW(common::SaveTextToFile(dir / "no/such/folder.txt", "x"), std::runtime_error);
}

}  // namespace
