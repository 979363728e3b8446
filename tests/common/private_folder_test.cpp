/*
 * Tests the helpers that make folders only the current user can use. CreatePrivateFolder makes
 * each missing folder of a path with mode 0700, narrows an existing one, and refuses a link or a
 * file with a matching errno. CreateWorkFolder builds a working folder below a data folder and
 * returns a message naming the folder at fault and why. It must refuse a link, a file or another
 * user's folder on the way, and never touch what a link leads to.
 */
#include "common/private_folder.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// The permission bits of the folder itself, not of what a link leads to.
unsigned ModeOf(const std::string& path) {
  // symlink_status reads the entry itself, so a link shows its own mode rather than its target's.
  const fs::file_status status = fs::symlink_status(path);
  EXPECT_TRUE(fs::exists(status)) << path;
  // Keeps the permission, set-id and sticky bits, so a mode compares directly with 0700.
  return static_cast<unsigned>(status.permissions()) & 07777;
}

std::string ReadFile(const std::string& path) {
  std::string data;
  // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value; on
  // failure the empty string comes back.
  EXPECT_TRUE(platform::ReadWholeFile(path, data)) << path;
  return data;
}

void WriteFile(const std::string& path, const std::string& content) {
  fs::create_directories(fs::path(path).parent_path());
  EXPECT_EQ(platform::WriteFileAtomically(path, content), "");
}

TEST(PrivateFolderTest, NewFoldersArePrivateAndForeignOnesUnusable) {
  ScopedTempDir temp;
  const std::string folder = temp / "a/b/c/";
  // A trailing separator is accepted, and every folder made on the way, not just the last, gets
  // mode 0700.
  EXPECT_TRUE(CreatePrivateFolder(folder));
  for (const char* part : {"a", "a/b", "a/b/c"}) EXPECT_EQ(ModeOf(temp / part), 0700u) << part;
  EXPECT_TRUE(CreatePrivateFolder(folder)) << "an existing folder is fine";

  fs::create_directory(temp / "open");
  // perms::all is 0777; the helper must narrow it to 0700 rather than refuse the folder.
  fs::permissions(temp / "open", fs::perms::all);
  EXPECT_TRUE(CreatePrivateFolder(temp / "open"));
  EXPECT_EQ(ModeOf(temp / "open"), 0700u);

  // The refusal says why through errno, which callers put in their messages.
  fs::create_directory_symlink(temp / "open", temp / "link");
  // A link to a folder is refused even though its target is usable.
  EXPECT_FALSE(CreatePrivateFolder(temp / "link"));
  EXPECT_EQ(errno, ELOOP);
  WriteFile(temp / "file", "x");
  EXPECT_FALSE(CreatePrivateFolder(temp / "file"));
  EXPECT_EQ(errno, ENOTDIR);
  // A path below a regular file fails, as does an empty path.
  EXPECT_FALSE(CreatePrivateFolder(temp / "file/below"));
  EXPECT_FALSE(CreatePrivateFolder(""));
}

// The working folder and the folders above it that the editor makes must be the user's
// own real folders: the book is written there and deleted from there at the end.
TEST(PrivateFolderTest, AWorkingFolderThatIsALinkOrSomeoneElsesIsRefused) {
  struct Case {
    const char* name;
    // Builds the faulty state under data, with links pointing at elsewhere.
    std::function<void(const std::string& data, const std::string& elsewhere)> arrange;
    const char* folder;  // the one the message names
    const char* reason;
  };
  const Case cases[] = {
      {"the working folder is a link",
       [](const std::string& data, const std::string& elsewhere) {
         fs::create_directories(data + "/Corvale");
         fs::create_directory_symlink(elsewhere, data + "/Corvale/leafcast");
       },
       "/Corvale/leafcast", "symbolic link"},
      {"the folder above it is a link",
       [](const std::string& data, const std::string& elsewhere) {
         fs::create_directories(data);
         fs::create_directory_symlink(elsewhere, data + "/Corvale");
       },
       "/Corvale", "symbolic link"},
      {"a file in its place",
       [](const std::string& data, const std::string&) { WriteFile(data + "/Corvale/leafcast", "x"); },
       "/Corvale/leafcast", "not a folder"},
      {"someone else's folder above it",
       [](const std::string& data, const std::string&) {
         fs::create_directories(data + "/Corvale");
         // Only root can give a folder away; others leave this case out.
         (void)::chown((data + "/Corvale").c_str(), ::geteuid() + 1, ::getegid());
       },
       "/Corvale", "another user"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir temp;
    const std::string data = temp / "data";
    const std::string elsewhere = temp / "elsewhere";
    WriteFile(elsewhere + "/precious.txt", "precious");
    c.arrange(data, elsewhere);
    // Without root the folder still belongs to the user, so no refusal can be expected.
    if (std::string(c.reason) == "another user" && ::geteuid() != 0) continue;
    const std::string problem = CreateWorkFolder(data, "Corvale/leafcast");
    // The message must contain the faulty folder's full path in double quotes, and the reason
    // text.
    EXPECT_NE(problem.find("\"" + data + c.folder + "\""), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    // The file behind the link is unchanged, and the first entry listed there is still
    // precious.txt.
    EXPECT_EQ(ReadFile(elsewhere + "/precious.txt"), "precious");
    EXPECT_EQ(fs::directory_iterator(elsewhere)->path().filename(), "precious.txt");
  }

  ScopedTempDir temp;
  // With nothing in the way, an empty string means success, and both folders made are private.
  EXPECT_EQ(CreateWorkFolder(temp / "data", "Corvale/leafcast"), "");
  for (const char* part : {"data/Corvale", "data/Corvale/leafcast"}) EXPECT_EQ(ModeOf(temp / part), 0700u) << part;
}

}  // namespace
