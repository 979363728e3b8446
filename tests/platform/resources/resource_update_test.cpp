/*
 * Tests ResourceUpdate, which opens a program's resource section with Begin, stages Put and Remove
 * calls and writes them with Commit, together with ResourceModule, which loads them and reads them
 * back. Each test works on a fresh copy of the running test program and keeps its original bytes
 * for comparison. DataOf loads the copy anew each time, so it only sees what a commit has written.
 * It returns empty both when the entry is missing and when its data cannot be read.
 */
#include "platform/resources/resource_update.h"

#include <cerrno>

#include <gtest/gtest.h>

#include "platform/resources/icon_file.h"
#include "platform/resources/resource_module.h"
#include "scratch_dir.h"

namespace {

const ResourceName kType = ResourceName::Text("BOOK");
const ResourceName kName = ResourceName::Number(7);

class ResourceUpdateTest : public testing::Test {
 protected:
  ScopedTempDir dir;
  std::string program = CopyOfThisProgram(dir, "program");
  std::vector<std::uint8_t> original = ReadBytes(program);

  std::vector<std::uint8_t> DataOf(const ResourceName& type, const ResourceName& name) {
    ResourceModule module;
    EXPECT_EQ(module.Load(program), 0);
    std::span<const std::uint8_t> data;
    const auto index = module.Find(type, name);
    if (!index || module.Data(*index, data) != 0) return {};
    return {data.begin(), data.end()};
  }
};

TEST_F(ResourceUpdateTest, CommitWritesInPlaceAndKeepsTheRest) {
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(program, false), 0);
  ASSERT_EQ(update.Put(kType, kName, 0, std::vector<std::uint8_t>{1, 2, 3}), 0);
  ASSERT_EQ(update.Commit(), 0);

  EXPECT_EQ(DataOf(kType, kName), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(DataOf(ResourceName::Number(kRtGroupIcon), ResourceName::Text(kMainIconName)).empty());
  const auto after = ReadBytes(program);
  // The section is rewritten inside its fixed room, so the file keeps its size while its bytes
  // change.
  ASSERT_EQ(after.size(), original.size());
  EXPECT_NE(after, original);
}

TEST_F(ResourceUpdateTest, ADiscardedOrDroppedUpdateLeavesTheFileAsItWas) {
  {
    ResourceUpdate update;
    ASSERT_EQ(update.Begin(program, true), 0);
    ASSERT_EQ(update.Put(kType, kName, 0, std::vector<std::uint8_t>(1000, 0xAB)), 0);
    // After Discard the update holds no file, so Commit gives EBADF and writes nothing.
    update.Discard();
    EXPECT_EQ(update.Commit(), EBADF);
  }
  {
    // The update is destroyed without Commit, so the staged 1000 bytes must not reach the file.
    ResourceUpdate update;
    ASSERT_EQ(update.Begin(program, true), 0);
    ASSERT_EQ(update.Put(kType, kName, 0, std::vector<std::uint8_t>(1000, 0xAB)), 0);
  }
  EXPECT_EQ(ReadBytes(program), original);
}

TEST_F(ResourceUpdateTest, DataBeyondTheSectionIsRefusedBeforeAnythingIsWritten) {
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(program, true), 0);
  const std::size_t overhead = ResourceEntrySize({kType, kName, 0, {}});
  // After Begin with true, the only entry counted is the one being put, so the room is the section
  // less the header and that entry's overhead; one byte more must fail at Put.
  const std::size_t room = kResourceSectionSize - kResourceTableHeaderSize - overhead;
  EXPECT_EQ(update.Put(kType, kName, 0, std::vector<std::uint8_t>(room + 1)), ENOSPC);
  // Replacing a resource counts only the new data.
  ASSERT_EQ(update.Put(kType, kName, 0, std::vector<std::uint8_t>(room, 1)), 0);
  ASSERT_EQ(update.Put(kType, kName, 0, std::vector<std::uint8_t>(room, 2)), 0);
  // With the section full, even an empty entry under a new name no longer fits its own overhead.
  EXPECT_EQ(update.Put(kType, ResourceName::Number(8), 0, {}), ENOSPC);
  ASSERT_EQ(update.Commit(), 0);
  EXPECT_EQ(DataOf(kType, kName), std::vector<std::uint8_t>(room, 2));
}

TEST_F(ResourceUpdateTest, RemovingWorksAndAMissingResourceIsNoError) {
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(program, false), 0);
  EXPECT_EQ(update.Remove(kType, kName, 0), 0);
  // The lowercase name still matches the main icon group, because text names compare without ASCII
  // case.
  EXPECT_EQ(update.Remove(ResourceName::Number(kRtGroupIcon), ResourceName::Text("mainicon"), kIconLanguage), 0);
  ASSERT_EQ(update.Commit(), 0);
  EXPECT_TRUE(DataOf(ResourceName::Number(kRtGroupIcon), ResourceName::Text(kMainIconName)).empty());
}

TEST_F(ResourceUpdateTest, LanguagesAreListedLowestFirstAndFindTakesTheLowest) {
  ResourceUpdate update;
  ASSERT_EQ(update.Begin(program, true), 0);
  ASSERT_EQ(update.Put(kType, kName, 1049, std::vector<std::uint8_t>{2}), 0);
  ASSERT_EQ(update.Put(kType, kName, 1031, std::vector<std::uint8_t>{1}), 0);
  ASSERT_EQ(update.Commit(), 0);
  ResourceModule module;
  ASSERT_EQ(module.Load(program), 0);
  EXPECT_EQ(module.Languages(kType, kName), (std::vector<std::uint16_t>{1031, 1049}));
  EXPECT_TRUE(module.Languages(kType, ResourceName::Number(9)).empty());
  // With two languages staged, Find picks 1031, the lowest, so DataOf sees that language's data.
  EXPECT_EQ(DataOf(kType, kName), std::vector<std::uint8_t>{1});
}

TEST_F(ResourceUpdateTest, FilesWithoutATableAreRefused) {
  WriteBytes(dir / "text", {'h', 'e', 'l', 'l', 'o'});
  ResourceUpdate update;
  EXPECT_EQ(update.Begin(dir / "missing", false), ENOENT);
  // A failed Begin leaves the update without a file, so the Put that follows gives EBADF.
  EXPECT_EQ(update.Begin(dir / "text", false), ENOEXEC);
  EXPECT_EQ(update.Put(kType, kName, 0, {}), EBADF);
  ResourceModule module;
  EXPECT_EQ(module.Load(dir / "missing"), ENOENT);
  EXPECT_EQ(module.Load(dir / "text"), ENOEXEC);
}

}  // namespace
