#include "editor/publish/staged_output.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <ostream>

#include <gtest/gtest.h>

#include "book_contents.h"
#include "icon_fixture.h"
#include "tests/support/scoped_temp_dir.h"

// Names in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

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
        if (kind == StagedOutput::Kind::Folder)
          WriteFileBytes(staged.Path() + "/new.txt", "new");
        else
          WriteFileBytes(staged.Path(), "new");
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
  // A staging folder that an interrupted run left behind goes; nothing of it is reused.
  WriteFileBytes(folder + "/.My Flash.new/files/stale.jpg", "stale");
  {
    StagedOutput staged(target, StagedOutput::Kind::Folder);
    EXPECT_TRUE(Entries(staged.Path()).empty());
    WriteFileBytes(staged.Path() + "/files/page.jpg", "new");
  }
  EXPECT_EQ(ReadFileBytes(target + "/old.txt"), "old");
  EXPECT_EQ(Entries(folder), Names{"My Flash"});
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

// The program may end at any point of a run (killed, or the machine stops): here a child
// process makes the output and ends right after its k-th move, or before the first one with
// the new output made. The next run for the same place finds there the old book or the new
// one, whole (the new one once a move has put it in place), and no hidden sibling of either.
TEST_F(StagedOutputTest, ARunEndedAtAnyOfItsMovesLeavesTheNextRunABookWholeAndNoSibling) {
  namespace fs = std::filesystem;
  const auto exchangeWorks = [this] {
    WriteFileBytes(folder + "/a", "a");
    WriteFileBytes(folder + "/b", "b");
    const int error = common::SystemPathMoves().Exchange((folder + "/a").toStdString(), (folder + "/b").toStdString());
    QFile::remove(folder + "/a");
    QFile::remove(folder + "/b");
    return error == 0;
  }();
  enum class Book { None, Old, New };
  const auto makeBook = [](const QString& path, StagedOutput::Kind kind, Book book) {
    const QByteArray text = book == Book::Old ? "old" : "new";
    if (kind == StagedOutput::Kind::File) return WriteFileBytes(path, text);
    WriteFileBytes(path + "/book.html", text);
    WriteFileBytes(path + "/files/" + text + ".jpg", text);
  };
  const auto bookAt = [this](StagedOutput::Kind kind) {
    const QFileInfo info(target);
    if (!info.exists()) return Book::None;
    if (kind == StagedOutput::Kind::File) return ReadFileBytes(target) == "old" ? Book::Old : Book::New;
    const QByteArray text = ReadFileBytes(target + "/book.html");
    EXPECT_EQ(FilesBelow(target), (Names{"book.html", "files/" + QString::fromLatin1(text) + ".jpg"}));
    return text == "old" ? Book::Old : Book::New;
  };
  struct Case {
    const char* name;
    StagedOutput::Kind kind;
    bool exchange;
    Book before;
    std::vector<Book> afterMoves;  // what the next run finds after a stop at move 0, 1, ...
  };
  const Case cases[] = {
      {"folder over a folder, exchanged",
       StagedOutput::Kind::Folder,
       true,
       Book::Old,
       {Book::Old, Book::New, Book::New}},
      {"folder over a folder, two renames",
       StagedOutput::Kind::Folder,
       false,
       Book::Old,
       {Book::Old, Book::Old, Book::New}},
      {"first folder", StagedOutput::Kind::Folder, true, Book::None, {Book::None, Book::New}},
      {"file over a file", StagedOutput::Kind::File, true, Book::Old, {Book::Old, Book::New}},
      {"first file", StagedOutput::Kind::File, true, Book::None, {Book::None, Book::New}},
  };
  for (const Case& c : cases) {
    if (c.exchange && c.before == Book::Old && c.kind == StagedOutput::Kind::Folder && !exchangeWorks) {
      ADD_FAILURE() << "this disk cannot exchange two names; the exchanged case is not tried";
      continue;
    }
    for (std::size_t stopAt = 0; stopAt < c.afterMoves.size(); ++stopAt) {
      SCOPED_TRACE(std::string(c.name) + ", ended after move " + std::to_string(stopAt));
      fs::remove_all(folder.toStdString());
      fs::create_directories(folder.toStdString());
      if (c.before == Book::Old) makeBook(target, c.kind, Book::Old);

      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        std::size_t moved = 0;
        const auto counted = [&moved, stopAt](int error) {
          if (error == 0 && ++moved == stopAt) ::_exit(0);
          return error;
        };
        common::TPathMoves moves = common::SystemPathMoves();
        moves.Rename = [&counted, rename = moves.Rename](const fs::path& from, const fs::path& to) {
          return counted(rename(from, to));
        };
        moves.Exchange = [&counted, exchange = c.exchange, swap = moves.Exchange](
                             const fs::path& a, const fs::path& b) { return exchange ? counted(swap(a, b)) : EINVAL; };
        try {
          StagedOutput staged(target, c.kind, moves);
          makeBook(staged.Path(), c.kind, Book::New);
          if (stopAt == 0) ::_exit(0);
          staged.Commit();
          ::_exit(1);  // a move was not counted
        } catch (...) {
          ::_exit(2);
        }
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

      const Book expected = c.afterMoves[stopAt];
      const Names alone = expected == Book::None ? Names{} : Names{"My Flash"};
      {
        StagedOutput next(target, c.kind);
        EXPECT_EQ(int(bookAt(c.kind)), int(expected));
        Names besides = alone;
        besides.insert(QFileInfo(next.Path()).fileName());
        EXPECT_EQ(Entries(folder), besides);
      }
      EXPECT_EQ(Entries(folder), alone);
      EXPECT_EQ(int(bookAt(c.kind)), int(expected));
    }
  }
}

TEST_F(StagedOutputTest, AFolderThatTakesNothingNewIsRefused) {
  EXPECT_THROW(StagedOutput(folder + "/missing/book.exe", StagedOutput::Kind::File), std::runtime_error);
  EXPECT_THROW(StagedOutput(folder + "/missing/My Flash", StagedOutput::Kind::Folder), std::runtime_error);
  EXPECT_TRUE(Entries(folder).empty());
}

}  // namespace
