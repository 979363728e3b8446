/*
 * Tests that copy a folder into a working folder, make folders only the user can open, refuse
 * working folders that are links or belong to someone else, and place the start-up folders and
 * lock. CopyFolderTest builds a small source tree in a fresh temporary folder before each test,
 * and ModeOf reads the permission bits the folder helpers leave behind. Refusals are checked by
 * the false or message returned, by errno, and by finding the targets of links unchanged.
 */
#include "editor/copy_folder.h"
#include "common/private_folder.h"
#include "editor/start_up.h"
#include "tests/editor/main_window_fixture.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <unistd.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// lstat reports a link's own mode rather than its target's; the mask keeps permission, setuid,
// setgid and sticky bits and drops the type bits, so a private folder compares equal to 0700.
mode_t ModeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class CopyFolderTest : public ::testing::Test {
protected:
  // One file at the top and one two folders down, so every copy is checked for descending into
  // subfolders.
  void SetUp() override {
    WriteFile(Source("SlideShow.js"), "movie");
    WriteFile(Source("files/userconfig/UserConfig.xml"), "<Properties/>");
  }
  // With no argument this ends in "effectpreview/", so the copies below pass a source with one
  // trailing slash, and the check after the loop passes one with two.
  std::string Source(const std::string& relative = {}) const { return FTemp / ("effectpreview/" + relative); }
  std::string Path(const std::string& relative) const { return FTemp / relative; }

  ScopedTempDir FTemp;
};

} // namespace

TEST_F(CopyFolderTest, IntoAnExistingFolderOrAsAMissingOne) {
  fs::create_directory(Path("work"));
  struct Case {
    std::string target, placed;
  };
  // An existing target, with or without a slash, receives the folder by its own name; a missing
  // target becomes the copy itself, so the files land directly in "missing/".
  const Case cases[] = {
      {Path("work"), Path("work/effectpreview/")},
      {Path("work/"), Path("work/effectpreview/")},
      {Path("missing"), Path("missing/")},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(CopyFolder(Source(), c.target)) << c.target;
    EXPECT_EQ(ReadFile(c.placed + "SlideShow.js"), "movie") << c.target;
    EXPECT_EQ(ReadFile(c.placed + "files/userconfig/UserConfig.xml"), "<Properties/>") << c.target;
  }
  EXPECT_TRUE(CopyFolder(Source() + "/", Path("work")));
  // By then work/effectpreview exists, and extra trailing slashes on the source must still not
  // nest a second copy inside it.
  EXPECT_FALSE(fs::exists(Path("work/effectpreview/effectpreview")));
}

TEST_F(CopyFolderTest, ReplacesWhatIsThereAndKeepsTheRest) {
  WriteFile(Path("work/effectpreview/SlideShow.js"), "old movie");
  WriteFile(Path("work/effectpreview/mine.txt"), "mine");
  // A file of the same name is overwritten, while a file found only in the target is left as it
  // was.
  EXPECT_TRUE(CopyFolder(Source(), Path("work")));
  EXPECT_EQ(ReadFile(Path("work/effectpreview/SlideShow.js")), "movie");
  EXPECT_EQ(ReadFile(Path("work/effectpreview/mine.txt")), "mine");
}

TEST_F(CopyFolderTest, LinksAreNeitherFollowedNorCopied) {
  WriteFile(Path("secret/key.txt"), "secret");
  fs::create_symlink(Path("secret/key.txt"), Source("key.txt"));
  fs::create_directory_symlink(Path("secret"), Source("secretdir"));
  // A link in the target where a copied file goes must not send the copy elsewhere.
  WriteFile(Path("elsewhere.js"), "untouched");
  fs::create_directories(Path("work/effectpreview"));
  fs::create_symlink(Path("elsewhere.js"), Path("work/effectpreview/SlideShow.js"));

  // The file link and the folder link in the source are skipped, not copied as links or as what
  // they point at. The target's link at SlideShow.js is replaced by a real file, so elsewhere.js
  // keeps its text.
  EXPECT_TRUE(CopyFolder(Source(), Path("work")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("work/effectpreview/key.txt"))));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Path("work/effectpreview/secretdir"))));
  EXPECT_FALSE(fs::is_symlink(Path("work/effectpreview/SlideShow.js")));
  EXPECT_EQ(ReadFile(Path("work/effectpreview/SlideShow.js")), "movie");
  EXPECT_EQ(ReadFile(Path("elsewhere.js")), "untouched");

  // A source that is itself a link is not copied.
  fs::create_directory_symlink(Source(), Path("linked-source"));
  EXPECT_FALSE(CopyFolder(Path("linked-source"), Path("copy")));
  EXPECT_FALSE(fs::exists(Path("copy")));
}

TEST_F(CopyFolderTest, RefusesWhatCannotWork) {
  EXPECT_FALSE(CopyFolder(Path("no-such-folder"), Path("work")));
  EXPECT_FALSE(CopyFolder(Source("SlideShow.js"), Path("work")));
  // Copying into a folder inside the source would copy the growing copy again; the check on
  // files/effectpreview below confirms nothing was started.
  EXPECT_FALSE(CopyFolder(Source(), Source("files")));  // inside the source: endless copy
  EXPECT_FALSE(CopyFolder(Source(), Source()));
  EXPECT_FALSE(CopyFolder("", Path("work")));
  EXPECT_FALSE(CopyFolder("/", Path("work")));
  EXPECT_FALSE(fs::exists(Source("files/effectpreview")));

  // A target that is a link, to a folder or to nothing, stays as it is.
  fs::create_directory(Path("real"));
  fs::create_directory_symlink(Path("real"), Path("linked-target"));
  fs::create_symlink(Path("nowhere"), Path("dangling-target"));
  // A target that is a link to a real folder or to nothing is refused, so nothing is written into
  // "real" and "nowhere" is never created.
  for (const char* link : {"linked-target", "dangling-target"}) {
    EXPECT_FALSE(CopyFolder(Source(), Path(link))) << link;
    EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
  }
  EXPECT_TRUE(fs::is_empty(Path("real")));
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}

TEST(PrivateFolderTest, NewFoldersArePrivateAndForeignOnesUnusable) {
  ScopedTempDir temp;
  const std::string folder = temp / "a/b/c/";
  // Every missing level is made 0700, and a trailing slash is accepted.
  EXPECT_TRUE(CreatePrivateFolder(folder));
  for (const char* part : {"a", "a/b", "a/b/c"})
    EXPECT_EQ(ModeOf(temp / part), 0700u) << part;
  EXPECT_TRUE(CreatePrivateFolder(folder)) << "an existing folder is fine";

  fs::create_directory(temp / "open");
  fs::permissions(temp / "open", fs::perms::all);
  // A folder already there, even one open to all, is accepted and narrowed to 0700.
  EXPECT_TRUE(CreatePrivateFolder(temp / "open"));
  EXPECT_EQ(ModeOf(temp / "open"), 0700u);

  // The refusal says why through errno, which callers put in their messages.
  fs::create_directory_symlink(temp / "open", temp / "link");
  EXPECT_FALSE(CreatePrivateFolder(temp / "link"));
  EXPECT_EQ(errno, ELOOP);
  WriteFile(temp / "file", "x");
  EXPECT_FALSE(CreatePrivateFolder(temp / "file"));
  EXPECT_EQ(errno, ENOTDIR);
  // Neither of these refusals checks errno.
  EXPECT_FALSE(CreatePrivateFolder(temp / "file/below"));
  EXPECT_FALSE(CreatePrivateFolder(""));
}

// The working folder and the folders above it that the editor makes must be the user's
// own real folders: the book is written there and deleted from there at the end.
TEST(PrivateFolderTest, AWorkingFolderThatIsALinkOrSomeoneElsesIsRefused) {
  struct Case {
    const char* name;
    // Builds the bad layout under data, pointing any link at elsewhere.
    std::function<void(const std::string& data, const std::string& elsewhere)> arrange;
    // Appended to data, this gives the path the message must quote.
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
    if (std::string(c.reason) == "another user" && ::geteuid() != 0)
      continue;
    // An empty string means success; otherwise the text quotes the offending folder and gives the
    // reason.
    const std::string problem = CreateWorkFolder(data, "Corvale/leafcast");
    EXPECT_NE(problem.find("\"" + data + c.folder + "\""), std::string::npos) << problem;
    EXPECT_NE(problem.find(c.reason), std::string::npos) << problem;
    EXPECT_EQ(ReadFile(elsewhere + "/precious.txt"), "precious");
    // The folder the links pointed at still begins with its only file, so nothing was placed there
    // through the link.
    EXPECT_EQ(fs::directory_iterator(elsewhere)->path().filename(), "precious.txt");
  }

  ScopedTempDir temp;
  // On success both levels the call made are private; the data folder itself is not checked.
  EXPECT_EQ(CreateWorkFolder(temp / "data", "Corvale/leafcast"), "");
  for (const char* part : {"data/Corvale", "data/Corvale/leafcast"})
    EXPECT_EQ(ModeOf(temp / part), 0700u) << part;
}

// The window does not start on such a folder, and so never deletes what it leads to.
TEST_F(MainWindowFixture, StartUpStopsOnAWorkingFolderThatIsALink) {
  WriteFile(FTemp / "elsewhere/precious.txt", "precious");
  fs::create_directories(Data("Corvale"));
  fs::create_directory_symlink(FTemp / "elsewhere", Data("Corvale/leafcast"));
  try {
    // Start must throw a runtime_error naming the linked folder. If it returns, the window came up
    // on the link, and that counts as a failure.
    Start();
    ADD_FAILURE() << "the window started";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find(Data("Corvale/leafcast")), std::string::npos) << error.what();
  }
  EXPECT_EQ(ReadFile(FTemp / "elsewhere/precious.txt"), "precious");
  // No copy of the work files reached the folder behind the link.
  EXPECT_FALSE(fs::exists(FTemp / "elsewhere/files"));
}

TEST(StartUpFoldersTest, TemplatesFolderAndLockPlace) {
  ScopedTempDir temp;
  {
    ScopedEnv data("XDG_DATA_HOME", (temp / "data").c_str());
    CreateTemplatesFolder();
    EXPECT_TRUE(fs::is_directory(temp / "data/Corvale/qvl/Templates"));

    ScopedEnv runtime("XDG_RUNTIME_DIR", (temp / "run").c_str());
    EXPECT_EQ(InstanceLockFolder(), temp / "run");
    // A relative runtime folder counts as none, and the lock falls back to the data folder, just
    // as when the variable is unset.
    ScopedEnv relative("XDG_RUNTIME_DIR", "run");
    EXPECT_EQ(InstanceLockFolder(), temp / "data");
    ScopedEnv none("XDG_RUNTIME_DIR", nullptr);
    EXPECT_EQ(InstanceLockFolder(), temp / "data");

    InstanceLock first = AcquireSingleInstance();
    EXPECT_EQ(first.State(), InstanceLock::Outcome::Acquired);
    EXPECT_EQ(first.Path(), fs::path(temp / "data/Leafcast.lock"));
    // While the first lock is held, a second attempt in the same environment reports the lock as
    // held elsewhere.
    EXPECT_EQ(AcquireSingleInstance().State(), InstanceLock::Outcome::HeldElsewhere);
  }
}
