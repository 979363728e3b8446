/*
 * Exercises recursive folder deletion and file listing against real folders made in a scoped
 * temporary directory. The deletion tests build trees with hidden files, depth past the path
 * limit, hundreds of siblings, a locked subfolder and symbolic links. Each then checks what
 * remains on disk and the boolean the call returns. The listing tests check extension matching,
 * name order, recursion, and that links and missing or root folders add nothing.
 */
#include "common/folder_tree.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Creates a one-byte file, making its parent folders first; the write helper returns an empty
// string on success, so any other text fails the test.
void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  ASSERT_EQ(platform::WriteFileAtomically(path, "x"), "");
}

TEST(DeleteFolderTreeTest, RemovesEverythingIncludingHiddenFiles) {
  ScopedTempDir dir;
  const std::string root = dir / "work";
  // The names include a dot name, a file at the bottom of a deep chain and a folder holding only a
  // hidden file, so deletion must not skip dot names or stop at any level.
  for (const char* f : {"a.txt", ".hidden", "files/normalpic/1.jpg", "files/empty/.keep", "deep/er/est/x"})
    Touch(root + "/" + f);
  fs::create_directories(root + "/only-folder");
  EXPECT_TRUE(common::DeleteFolderTree(root));
  EXPECT_FALSE(fs::exists(root));
  // Deleting a path that no longer exists counts as success, so repeating the call is harmless.
  EXPECT_TRUE(common::DeleteFolderTree(root));  // already gone
}

// Made one open folder below the other, as unpacking a book makes them, a tree can be
// deeper than any full path can name.
TEST(DeleteFolderTreeTest, RemovesTreesDeeperThanThePathLimit) {
  ScopedTempDir dir;
  const std::string root = dir / "work";
  fs::create_directories(root);
  // Each level is reached through a descriptor of the one above, never through its full path, so
  // making the tree never meets the path limit.
  int folder = ::open(root.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  // At six bytes per level, 1200 levels give a path of over 7200 bytes.
  for (int depth = 0; depth < 1200; ++depth) {  // 1200 x "level/" is past PATH_MAX
    ASSERT_EQ(::mkdirat(folder, "level", 0700), 0);
    const int file = ::openat(folder, "page.jpg", O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(file, 0);
    ::close(file);
    // The next level is opened before the current descriptor is closed, so the loop always holds
    // exactly one open folder.
    const int below = ::openat(folder, "level", O_RDONLY | O_DIRECTORY);
    ::close(folder);
    ASSERT_GE(below, 0);
    folder = below;
  }
  ::close(folder);
  // The walk must remove the root itself but nothing above it: the temporary folder stays.
  EXPECT_TRUE(common::DeleteFolderTree(root));
  EXPECT_FALSE(fs::exists(root));
  EXPECT_TRUE(fs::exists(dir.Path()));
}

// Wide folders, and (where permissions hold) a folder that cannot be emptied among them:
// the rest goes, the walk ends, and what stays is the folder that would not go.
TEST(DeleteFolderTreeTest, RemovesWideTreesAndPassesOverWhatWillNotGo) {
  ScopedTempDir dir;
  const std::string root = dir / "work";
  // 300 sibling folders, each with a subfolder, and a file in every fiftieth (0, 50, ..., 250), so
  // six of them are not empty.
  for (int i = 0; i < 300; ++i) {
    fs::create_directories(root + "/wide/" + std::to_string(i) + "/below");
    if (i % 50 == 0) Touch(root + "/wide/" + std::to_string(i) + "/page.jpg");
  }
  // Root ignores permission bits, so the locked case is only built for other users.
  const bool permissionsHold = ::geteuid() != 0;
  if (permissionsHold) {
    Touch(root + "/locked/inner/kept.txt");
    fs::create_directories(root + "/locked/after");
    // Mode 0500 keeps the folder readable and enterable but forbids removing its entries, so
    // neither kept.txt nor inner can go.
    ASSERT_EQ(::chmod((root + "/locked/inner").c_str(), 0500), 0);
  }
  // With the lock the call reports failure; without it everything goes and the call succeeds.
  EXPECT_EQ(common::DeleteFolderTree(root), !permissionsHold);
  if (permissionsHold) {
    ::chmod((root + "/locked/inner").c_str(), 0700);
    EXPECT_FALSE(fs::exists(root + "/wide"));
    // The sibling after the locked folder is still removed: one failure does not stop the rest of
    // the walk.
    EXPECT_FALSE(fs::exists(root + "/locked/after"));
    EXPECT_TRUE(fs::exists(root + "/locked/inner/kept.txt"));
  }

  // Emptying keeps the folder itself.
  Touch(root + "/files/page.jpg");
  // Refills the root, which is already gone when permissions did not hold.
  fs::create_directories(root + "/wide/1/below");
  EXPECT_TRUE(common::DeleteFolderContents(root));
  EXPECT_TRUE(fs::is_directory(root));
  EXPECT_TRUE(fs::is_empty(root));
}

TEST(DeleteFolderTreeTest, RemovesLinksButNeverWhatTheyPointTo) {
  ScopedTempDir dir;
  const std::string outside = dir / "outside";
  Touch(outside + "/precious.txt");
  const std::string root = dir / "work";
  fs::create_directories(root);
  // Links to a folder and to a file outside the tree, placed inside it, plus a link that is itself
  // the path to delete.
  fs::create_directory_symlink(outside, root + "/link-to-folder");
  fs::create_symlink(outside + "/precious.txt", root + "/link-to-file");
  fs::create_directory_symlink(outside, dir / "link-as-root");

  EXPECT_TRUE(common::DeleteFolderTree(root));
  EXPECT_FALSE(fs::exists(root));
  // Given a link as the root, only the link is removed.
  EXPECT_TRUE(common::DeleteFolderTree(dir / "link-as-root"));
  EXPECT_TRUE(fs::exists(outside + "/precious.txt"));

  // A trailing separator names the link's target: it must not lead the delete there.
  for (const char* trailing : {"/", "//", "/./"}) {
    SCOPED_TRACE(trailing);
    // Made again each round because the previous round removed it.
    fs::create_directory_symlink(outside, dir / "linked-work");
    // Each suffix makes the path resolve through the link; the call must still remove only the
    // link itself.
    EXPECT_TRUE(common::DeleteFolderTree(dir / "linked-work" + trailing));
    // symlink_status does not follow the link, so this checks that the link entry itself is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "linked-work")));
    EXPECT_TRUE(fs::exists(outside + "/precious.txt"));
  }
}

TEST(DeleteFolderTreeTest, RefusesEmptyPathAndRoot) {
  // Each spelling names the filesystem root or nothing at all, and each must be refused with
  // false.
  for (const char* p : {"", "/", "//", "/./", "/.."}) {
    SCOPED_TRACE(p);
    EXPECT_FALSE(common::DeleteFolderTree(p));
  }
  EXPECT_TRUE(fs::exists("/"));
}

TEST(ListFilesTest, MaskAndOrder) {
  ScopedTempDir dir;
  for (const char* f : {"q.jpg", "p.JPG", "r.jpeg", "noext", "sub/b/2.jpg", "sub/a/1.jpg", "sub/3.Jpg", "z.jpg"})
    Touch(dir / f);
  // ListFiles appends, so the entry already present stays first.
  std::vector<std::string> flat{"kept"};
  // ".jpg" matches without regard to case, so p.JPG is taken while r.jpeg and noext are not;
  // results come in name order.
  common::ListFiles(dir.Path(), flat, ".jpg", false);
  EXPECT_EQ(flat, (std::vector<std::string>{"kept", dir / "p.JPG", dir / "q.jpg", dir / "z.jpg"}));

  std::vector<std::string> deep;
  // A trailing separator on the folder is not doubled in the results, and a name before the
  // extension in the mask does not matter. Recursion lists this folder's files first, then sub's
  // own file, then those of a and b.
  common::ListFiles(dir.Path() + "/", deep, "x.JPG", true);
  EXPECT_EQ(deep, (std::vector<std::string>{dir / "p.JPG", dir / "q.jpg", dir / "z.jpg", dir / "sub/3.Jpg",
                                            dir / "sub/a/1.jpg", dir / "sub/b/2.jpg"}));

  std::vector<std::string> all;
  // "*.*" matches all five files of the top folder, noext included; the folder sub is not counted.
  common::ListFiles(dir.Path(), all, "*.*", false);
  EXPECT_EQ(all.size(), 5u);
}

TEST(ListFilesTest, SkipsLinksAndMissingFolders) {
  ScopedTempDir dir;
  Touch(dir / "outside/x.jpg");
  Touch(dir / "list/own.jpg");
  // A folder link and a file link inside the listed folder; neither is followed nor listed.
  fs::create_directory_symlink(dir / "outside", dir / "list/linked");
  fs::create_symlink(dir / "outside/x.jpg", dir / "list/linked.jpg");
  std::vector<std::string> found;
  common::ListFiles(dir / "list", found, ".jpg", true);
  EXPECT_EQ(found, (std::vector<std::string>{dir / "list/own.jpg"}));

  std::vector<std::string> none;
  // A missing folder, an empty path and the root add nothing and raise nothing.
  common::ListFiles(dir / "missing", none, "*.*", true);
  common::ListFiles("", none, "*.*", true);
  common::ListFiles("/", none, "*.*", false);
  EXPECT_TRUE(none.empty());
}

}  // namespace
