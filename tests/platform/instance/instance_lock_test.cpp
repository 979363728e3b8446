/*
 * Tests InstanceLock, which lets one holder at a time take a lock per title inside a folder and
 * reports Acquired, HeldElsewhere or Unavailable. Each fixture test gets a fresh folder from
 * mkdtemp, and TearDown removes it. The tests cover release when the lock object ends or is moved,
 * the modes of the created files and folders, refusal of links and of non-folders, and a lock seen
 * from another process that drops when that process is killed. The last test shows how a title
 * maps to a lock file name.
 */
#include "platform/instance/instance_lock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using Outcome = InstanceLock::Outcome;

namespace {

class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the trailing XXXXXX in place, so afterwards pattern holds the name of the
    // folder it created.
    std::string pattern = (fs::temp_directory_path() / "instance_lock_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    FDir = pattern;
  }
  void TearDown() override { fs::remove_all(FDir); }

  fs::path FDir;
};

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  // lstat reports a link itself rather than its target.
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  // Masking with 07777 drops the file-type bits and keeps only the permission bits, including
  // setuid, setgid and sticky.
  return info.st_mode & 07777;
}

}  // namespace

TEST_F(InstanceLockTest, SecondCopyIsRefusedUntilTheFirstEnds) {
  {
    // The inner block ends the lifetime of every lock taken in it, so the last Acquire can
    // succeed.
    InstanceLock first = InstanceLock::Acquire(FDir, "Leafcast");
    ASSERT_EQ(first.State(), Outcome::Acquired);
    InstanceLock second = InstanceLock::Acquire(FDir, "Leafcast");
    EXPECT_EQ(second.State(), Outcome::HeldElsewhere);
    // Another title is another program.
    EXPECT_EQ(InstanceLock::Acquire(FDir, "Other").State(), Outcome::Acquired);
    // The refused copy must not have dropped the first one's lock.
    EXPECT_EQ(InstanceLock::Acquire(FDir, "Leafcast").State(), Outcome::HeldElsewhere);
  }
  EXPECT_EQ(InstanceLock::Acquire(FDir, "Leafcast").State(), Outcome::Acquired);
}

TEST_F(InstanceLockTest, MovedLockStaysHeld) {
  InstanceLock first = InstanceLock::Acquire(FDir, "Leafcast");
  // first is moved-from but still alive; the lock must stay with moved and not be dropped by
  // either object.
  InstanceLock moved = std::move(first);
  EXPECT_EQ(moved.State(), Outcome::Acquired);
  EXPECT_EQ(InstanceLock::Acquire(FDir, "Leafcast").State(), Outcome::HeldElsewhere);
}

TEST_F(InstanceLockTest, PrivateModesAndMissingFolders) {
  // Neither "a" nor "a/b" exists yet; Acquire must create both.
  fs::path folder = FDir / "a" / "b";
  InstanceLock lock = InstanceLock::Acquire(folder, "Leafcast");
  ASSERT_EQ(lock.State(), Outcome::Acquired);
  EXPECT_EQ(lock.Path(), folder / "Leafcast.lock");
  EXPECT_EQ(ModeOf(lock.Path()), 0600u);
  EXPECT_EQ(ModeOf(FDir / "a"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST_F(InstanceLockTest, LinkUnderTheLockNameIsNotFollowed) {
  fs::path target = FDir / "victim";
  // The link points at a path that does not exist.
  fs::create_symlink(target, FDir / "Leafcast.lock");
  EXPECT_EQ(InstanceLock::Acquire(FDir, "Leafcast").State(), Outcome::Unavailable);
  // No file appears at the target, showing the link was not followed when the lock file was
  // opened.
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(InstanceLockTest, FolderThatIsAFileGivesNoLock) {
  std::ofstream(FDir / "file") << "x";
  // A regular file in place of the folder, and an empty path, both give Unavailable.
  EXPECT_EQ(InstanceLock::Acquire(FDir / "file", "Leafcast").State(), Outcome::Unavailable);
  EXPECT_EQ(InstanceLock::Acquire(fs::path(), "Leafcast").State(), Outcome::Unavailable);
}

TEST_F(InstanceLockTest, LockOfAnotherProcessIsSeenAndDropsWhenItDies) {
  // The pipe lets the child report whether it got the lock before the parent tests it.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child holds the lock and waits in pause() until it is killed. _Exit skips exit handlers
  // inherited from the test process.
  if (child == 0) {
    InstanceLock lock = InstanceLock::Acquire(FDir, "Leafcast");
    char state = lock.State() == Outcome::Acquired ? 'y' : 'n';
    (void)!::write(ready[1], &state, 1);
    ::pause();
    std::_Exit(0);
  }
  ::close(ready[1]);
  char state = 0;
  // This blocking read waits until the child has tried the lock, so the parent never checks too
  // early.
  ASSERT_EQ(::read(ready[0], &state, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(state, 'y');

  EXPECT_EQ(InstanceLock::Acquire(FDir, "Leafcast").State(), Outcome::HeldElsewhere);

  // A crash: no chance to clean up, yet the next start must get through.
  ::kill(child, SIGKILL);
  // waitpid reaps the child, so it is fully gone before the next Acquire.
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(InstanceLock::Acquire(FDir, "Leafcast").State(), Outcome::Acquired);
}

TEST(LockFileNameTest, NamesOneFileInTheFolder) {
  struct Case {
    std::string title, file;
  };
  const Case cases[] = {
      {"Leafcast", "Leafcast.lock"},
      {"Leaf cast 2", "Leaf cast 2.lock"},
      {"a/b", "a_b.lock"},
      {"", "_.lock"},
      {"..", "_...lock"},
      {std::string("x\0y", 3), "x_y.lock"},
  };
  // In these cases "/" and NUL become "_", an empty title becomes "_", and ".." becomes "_..", so
  // each result is one plain file name.
  for (const Case& c : cases) EXPECT_EQ(LockFileName(c.title), c.file) << c.title;
}
