// The copy of a folder tree the desktop's copy command would make: where it goes, what it
// replaces, links, refusals, many files on several threads, and a full disk.
#include "editor/jobs/copy_folder.h"
#include "tests/support/files.h"
#include "tests/support/scoped_temp_dir.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class CopyFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(Source("SlideShow.js"), "movie");
    WriteFile(Source("files/userconfig/UserConfig.xml"), "<Properties/>");
  }
  std::string Source(const std::string& relative = {}) const { return FTemp / ("effectpreview/" + relative); }
  std::string Path(const std::string& relative) const { return FTemp / relative; }

  ScopedTempDir FTemp;
};

// A folder of thumbnails large enough for the copy to share it out among threads, of sizes
// from nothing to more than one read's worth and of several permissions, with `folders`
// sub-folders of one file each made in between.
std::map<std::string, std::string> WriteManyFiles(const std::string& folder, int count, int folders = 0) {
  const fs::perms modes[] = {fs::perms(0600), fs::perms(0644), fs::perms(0755), fs::perms(0640)};
  std::map<std::string, std::string> files;
  for (int i = 0; i < count; ++i) {
    std::string content(i == 7 ? 150000 : i * 97 % 6000, '\0');
    for (std::size_t k = 0; k < content.size(); ++k) content[k] = static_cast<char>(k * 31 + i);
    const std::string name = "thumb" + std::to_string(i) + ".jpg";
    WriteFile(folder + "/" + name, content);
    fs::permissions(folder + "/" + name, modes[i % 4]);
    files[name] = content;
    if (folders > 0 && (i + 1) % (count / folders) == 0) {
      const std::string sub = "sub" + std::to_string(i) + "/inner.jpg";
      WriteFile(folder + "/" + sub, sub);
      files[sub] = sub;
    }
  }
  return files;
}

void ExpectCopied(const std::map<std::string, std::string>& files, const std::string& from, const std::string& to,
                  const std::set<std::string>& except = {}) {
  for (const auto& [name, content] : files) {
    if (except.count(name) || except.count(fs::path(name).parent_path().string())) continue;
    EXPECT_FALSE(fs::is_symlink(to + "/" + name)) << name;
    EXPECT_TRUE(ReadFile(to + "/" + name) == content) << name << " differs from its source";
    EXPECT_EQ(ModeOf(to + "/" + name), ModeOf(from + "/" + name)) << name;
  }
}

}  // namespace

TEST_F(CopyFolderTest, IntoAnExistingFolderOrAsAMissingOne) {
  fs::create_directory(Path("work"));
  struct Case {
    std::string target, placed;
  };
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
  EXPECT_FALSE(fs::exists(Path("work/effectpreview/effectpreview")));
}

TEST_F(CopyFolderTest, ReplacesWhatIsThereAndKeepsTheRest) {
  WriteFile(Path("work/effectpreview/SlideShow.js"), "old movie");
  WriteFile(Path("work/effectpreview/mine.txt"), "mine");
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
  EXPECT_FALSE(CopyFolder(Source(), Source("files")));  // inside the source: endless copy
  EXPECT_FALSE(CopyFolder(Source(), Source()));
  EXPECT_FALSE(CopyFolder("", Path("work")));
  EXPECT_FALSE(CopyFolder("/", Path("work")));
  EXPECT_FALSE(fs::exists(Source("files/effectpreview")));

  // A target that is a link, to a folder or to nothing, stays as it is.
  fs::create_directory(Path("real"));
  fs::create_directory_symlink(Path("real"), Path("linked-target"));
  fs::create_symlink(Path("nowhere"), Path("dangling-target"));
  for (const char* link : {"linked-target", "dangling-target"}) {
    EXPECT_FALSE(CopyFolder(Source(), Path(link))) << link;
    EXPECT_TRUE(fs::is_symlink(Path(link))) << link;
  }
  EXPECT_TRUE(fs::is_empty(Path("real")));
  EXPECT_FALSE(fs::exists(Path("nowhere")));
}

TEST_F(CopyFolderTest, AFolderOfManyFilesIsCopiedWhole) {
  const auto thumbs = WriteManyFiles(Source("files/modepic"), 120, 3);
  const auto deeper = WriteManyFiles(Source("files/modepic/large"), 40);
  WriteFile(Path("secret.txt"), "secret");
  fs::create_symlink(Path("secret.txt"), Source("files/modepic/linked.jpg"));
  // What a previous copy left: a longer file, and a link that must not be written through.
  const std::string placed = Path("work/effectpreview/files/modepic");
  WriteFile(placed + "/thumb9.jpg", std::string(20000, 'o'));
  WriteFile(Path("outside.jpg"), "outside");
  fs::create_symlink(Path("outside.jpg"), placed + "/thumb5.jpg");

  EXPECT_EQ(CopyFolderTree(Source(), Path("work")), "");
  ExpectCopied(thumbs, Source("files/modepic"), placed);
  ExpectCopied(deeper, Source("files/modepic/large"), placed + "/large");
  EXPECT_EQ(ReadFile(Path("work/effectpreview/SlideShow.js")), "movie");
  EXPECT_EQ(ReadFile(Path("outside.jpg")), "outside");
  EXPECT_EQ(ReadFile(Path("secret.txt")), "secret");
  EXPECT_FALSE(fs::exists(fs::symlink_status(placed + "/linked.jpg")));
  EXPECT_EQ(std::distance(fs::directory_iterator(placed), fs::directory_iterator()), 120 + 3 + 1);
}

// The copy answers the failure that copying the entries one after the other in the folder's
// order would meet first, wherever the obstacles stand in that order, and copies the rest.
TEST_F(CopyFolderTest, AmongManyFilesTheFirstFailureInTheFolderOrderIsAnswered) {
  const std::string from = Source("files/modepic");
  const auto thumbs = WriteManyFiles(from, 120, 4);
  // The obstacles are picked by where the folder's order, the file system's own, puts its
  // folders and files.
  std::vector<std::string> names;
  std::vector<std::size_t> folders, files;
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    (entry.is_directory() ? folders : files).push_back(names.size());
    names.push_back(entry.path().filename().string());
  }
  ASSERT_LT(folders.front(), files.back());
  const auto fileBefore = std::find_if(files.rbegin(), files.rend(), [&](std::size_t i) { return i < folders.back(); });
  ASSERT_NE(fileBefore, files.rend());
  struct Case {
    const char* what;
    std::vector<std::string> obstacles;  // the first in the folder's order is the one answered
  } cases[] = {
      {"a folder first, a file after it", {names[folders.front()], names[files.back()]}},
      {"a file first, a folder after it", {names[*fileBefore], names[folders.back()], names[files.back()]}},
      {"files only", {names[*fileBefore], names[files.back()]}},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = Path("work" + std::to_string(++run));
    const std::string placed = target + "/effectpreview/files/modepic";
    // A file cannot be written over a folder, nor a folder made where a file is.
    for (const std::string& obstacle : c.obstacles)
      WriteFile(placed + "/" + obstacle + (fs::is_directory(from + "/" + obstacle) ? "" : "/mine.txt"), "mine");

    const std::string failure = CopyFolderTree(Source(), target);
    EXPECT_NE(failure.find("\"" + placed + "/" + c.obstacles.front() + "\""), std::string::npos) << failure;
    ExpectCopied(thumbs, from, placed, {c.obstacles.begin(), c.obstacles.end()});
    EXPECT_EQ(ReadFile(target + "/effectpreview/files/userconfig/UserConfig.xml"), "<Properties/>");
    for (const std::string& obstacle : c.obstacles)
      EXPECT_EQ(ReadFile(placed + "/" + obstacle + (fs::is_directory(from + "/" + obstacle) ? "" : "/mine.txt")),
                "mine");
  }
}

// Threads that run out of room side by side leave no file half-written.
TEST_F(CopyFolderTest, ManyFilesOnAFullDiskLeaveWholeFilesOnly) {
  const auto thumbs = WriteManyFiles(Source("files/modepic"), 120);
  const SmallDisk disk(Path("small"), 64);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();

  const std::string failure = CopyFolderTree(Source("files/modepic"), Path("small/modepic"));
  EXPECT_NE(failure.find("No space left on device"), std::string::npos) << failure;
  int copied = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(Path("small/modepic"))) {
    ++copied;
    EXPECT_TRUE(ReadFile(entry.path()) == thumbs.at(entry.path().filename())) << entry.path() << " is not whole";
  }
  EXPECT_GT(copied, 0);
  EXPECT_LT(copied, 120);
}
