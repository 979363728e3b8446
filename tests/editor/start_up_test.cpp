// The folders and the lock the editor's start-up makes before its window exists.
#include "editor/start_up.h"

#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(StartUpFoldersTest, TemplatesFolderIsMade) {
  ScopedTempDir temp;
  ScopedEnv data("XDG_DATA_HOME", (temp / "data").c_str());
  CreateTemplatesFolder();
  EXPECT_TRUE(fs::is_directory(temp / "data/Corvale/qvl/Templates"));
}

// One editor per working folder: an editor started without a runtime folder (from a
// terminal, a timer, another desktop) shares the first one's working folder, so it must
// find the first one's lock, wherever the sessions keep their runtime files.
TEST(StartUpFoldersTest, TheLockSitsBesideTheWorkingFolderWhateverTheSession) {
  ScopedTempDir temp;
  ScopedEnv data("XDG_DATA_HOME", (temp / "data").c_str());
  ScopedEnv firstRuntime("XDG_RUNTIME_DIR", (temp / "run").c_str());
  EXPECT_EQ(InstanceLockFolder(), temp / "data/Corvale");
  InstanceLock first = AcquireSingleInstance();
  ASSERT_EQ(first.State(), InstanceLock::Outcome::Acquired);
  EXPECT_EQ(first.Path(), fs::path(temp / "data/Corvale/Leafcast.lock"));
  EXPECT_FALSE(fs::exists(temp / "run"));
  const struct {
    const char* name;
    std::optional<std::string> runtime;  // of the second start; none: not set
  } secondStarts[] = {
      {"no runtime folder", std::nullopt},
      {"another session's runtime folder", temp / "other-run"},
      {"a relative runtime folder", "run"},
      {"the same runtime folder", temp / "run"},
  };
  for (const auto& start : secondStarts) {
    SCOPED_TRACE(start.name);
    ScopedEnv second("XDG_RUNTIME_DIR", start.runtime ? start.runtime->c_str() : nullptr);
    EXPECT_EQ(AcquireSingleInstance().State(), InstanceLock::Outcome::HeldElsewhere);
  }

  // Another data folder is another working folder: that editor may run.
  ScopedEnv otherData("XDG_DATA_HOME", (temp / "other-data").c_str());
  EXPECT_EQ(AcquireSingleInstance().State(), InstanceLock::Outcome::Acquired);
}

}  // namespace
