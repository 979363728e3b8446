#include "editor/publish/staged_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>

#include "book_contents.h"
#include "icon_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

class StagedOutputTest : public testing::Test {
 protected:
  ScopedTempDir temp;
  QString folder = QString::fromStdString(temp.Path());
  QString target = folder + "/My Flash";
};

// What lies at the target before, for each kind of new output: nothing, a file, a folder.
TEST_F(StagedOutputTest, TheNewOutputTakesThePlaceOfWhateverWasThereOnlyOnCommit) {
  enum class Old { None, File, Folder };
  for (const auto kind : {StagedOutput::Kind::Folder, StagedOutput::Kind::File}) {
    for (const Old old : {Old::None, Old::File, Old::Folder}) {
      QDir(target).removeRecursively();
      QFile::remove(target);
      if (old == Old::File) WriteFileBytes(target, "old");
      if (old == Old::Folder) WriteFileBytes(target + "/old.txt", "old");
      {
        StagedOutput staged(target, kind);
        EXPECT_TRUE(QFileInfo(staged.Path()).fileName().startsWith(".My Flash"));
        EXPECT_EQ(QFileInfo(staged.Path()).isDir(), kind == StagedOutput::Kind::Folder);
        if (kind == StagedOutput::Kind::Folder) WriteFileBytes(staged.Path() + "/new.txt", "new");
        else WriteFileBytes(staged.Path(), "new");
        // Until the commit the old output is untouched.
        if (old == Old::File) EXPECT_EQ(ReadFileBytes(target), "old");
        if (old == Old::Folder) EXPECT_EQ(ReadFileBytes(target + "/old.txt"), "old");
        staged.Commit();
      }
      const QString made = kind == StagedOutput::Kind::Folder ? target + "/new.txt" : target;
      EXPECT_EQ(ReadFileBytes(made), "new") << int(old);
      EXPECT_EQ(Entries(folder), Names{"My Flash"}) << int(old);
    }
  }
}

TEST_F(StagedOutputTest, WithoutCommitTheOldOutputStaysAndTheNewOneGoes) {
  WriteFileBytes(target + "/old.txt", "old");
  // A staging folder that an interrupted run left behind is not reused.
  QDir().mkpath(folder + "/.My Flash.new");
  {
    StagedOutput staged(target, StagedOutput::Kind::Folder);
    EXPECT_EQ(staged.Path(), folder + "/.My Flash.new-2");
    WriteFileBytes(staged.Path() + "/files/page.jpg", "new");
  }
  EXPECT_EQ(ReadFileBytes(target + "/old.txt"), "old");
  EXPECT_EQ(Entries(folder), (Names{"My Flash", ".My Flash.new"}));
}

// Where the file system cannot exchange two names, the old book steps aside before the new
// one moves in. A failed move brings it back at once; a run stopped there (a stop put
// between the two moves) leaves the name empty, and the next run puts the old book back
// before anything else, leaving no hidden copy behind.
TEST_F(StagedOutputTest, AnOutputStoppedBetweenItsMovesGetsTheOldOneBackAtTheNextRun) {
  struct Stopped {};
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped" : "failed");
    QDir(target).removeRecursively();
    WriteFileBytes(target + "/old.txt", "old");
    common::TPathMoves moves = common::SystemPathMoves();
    moves.Exchange = [](const std::filesystem::path&, const std::filesystem::path&) { return EINVAL; };
    moves.Rename = [stop, rename = moves.Rename](const std::filesystem::path& from, const std::filesystem::path& to) {
      if (from.filename() == ".My Flash.new") {
        if (stop) throw Stopped{};
        return EIO;
      }
      return rename(from, to);
    };
    {
      StagedOutput staged(target, StagedOutput::Kind::Folder, moves);
      WriteFileBytes(staged.Path() + "/new.txt", "new");
      if (stop)
        EXPECT_THROW(staged.Commit(), Stopped);
      else
        EXPECT_THROW(staged.Commit(), std::runtime_error);
    }
    EXPECT_EQ(QFileInfo::exists(target + "/old.txt"), !stop);
    {
      StagedOutput next(target, StagedOutput::Kind::Folder);
      EXPECT_EQ(ReadFileBytes(target + "/old.txt"), "old");
      EXPECT_EQ(Entries(folder), (Names{"My Flash", ".My Flash.new"}));
    }
    EXPECT_EQ(Entries(folder), Names{"My Flash"});
  }
}

TEST_F(StagedOutputTest, AFolderThatTakesNothingNewIsRefused) {
  EXPECT_THROW(StagedOutput(folder + "/missing/book.exe", StagedOutput::Kind::File), std::runtime_error);
  EXPECT_THROW(StagedOutput(folder + "/missing/My Flash", StagedOutput::Kind::Folder), std::runtime_error);
  EXPECT_TRUE(Entries(folder).empty());
}

}  // namespace
