#include "player/appended_file.h"

#include "book_files.h"
#include "player/temp_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace player_test;

std::string ReadWhole(int fd) {
  std::string bytes;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::pread(fd, buffer, sizeof buffer, static_cast<off_t>(bytes.size()))) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

TEST(ExtractAppendedFile, CopiesExactlyTheArchiveInFrontOfTheTrailer) {
  ScopedTempDir dir;
  // Larger than one piece of the copy, so the pieces have to join up.
  std::string big;
  for (unsigned i = 0; i < 300000; ++i) big += static_cast<char>(i * 31u % 251u);
  const std::string zip = MakeZip(dir / "book.zip", {{"Presenter.js", big, ZipEntry::Kind::File, 0, false, true}});
  ASSERT_GT(zip.size(), 200000u);
  WriteFile(dir / "book.exe", AppendArchive(FakeProgram(), zip));

  player::TempFile copy(dir.Path(), "book", ".KVR");
  ASSERT_TRUE(copy.IsOpen()) << copy.Error();
  std::string why;
  ASSERT_TRUE(player::ExtractAppendedFile(dir / "book.exe", copy.Fd(), why)) << why;
  EXPECT_EQ(ReadWhole(copy.Fd()), zip);
}

// A bare player is no fault; data after the program that is no book is reported.
TEST(ExtractAppendedFile, FindsNoArchiveWhereNoneWasAppendedAndSaysWhenDataIsNoBook) {
  ScopedTempDir dir;
  const std::string zip = MakeZip(dir / "book.zip", {{"Presenter.js", "// viewer"}});
  const std::string book = AppendArchive(FakeProgram(), zip);
  for (const NoBookCase& c : ProgramFilesWithoutABook(book)) {
    SCOPED_TRACE(c.what);
    WriteFile(dir / "book.exe", c.bytes);
    player::TempFile copy(dir.Path(), "book", ".KVR");
    std::string why;
    EXPECT_FALSE(player::ExtractAppendedFile(dir / "book.exe", copy.Fd(), why));
    EXPECT_EQ(!why.empty(), c.told) << why;
  }
  player::TempFile copy(dir.Path(), "book", ".KVR");
  std::string why;
  EXPECT_FALSE(player::ExtractAppendedFile(dir / "missing.exe", copy.Fd(), why));
  EXPECT_NE(why, "");
}

// The copy of a book's archive has no name anyone could find, plant or leave behind: not
// while it is open, nor once it has gone (also a killed player leaves none, see the EXE
// book's tests).
TEST(TempFile, HasNoNameIsPrivateAndGoesAway) {
  ScopedTempDir dir;
  {
    player::TempFile a(dir.Path(), "book", ".KVR");
    player::TempFile b(dir.Path(), "book", ".KVR");
    ASSERT_TRUE(a.IsOpen()) << a.Error();
    ASSERT_TRUE(b.IsOpen()) << b.Error();
    ASSERT_EQ(::pwrite(a.Fd(), "first", 5, 0), 5);
    ASSERT_EQ(::pwrite(b.Fd(), "second", 6, 0), 6);
    EXPECT_EQ(ReadWhole(a.Fd()), "first");
    EXPECT_EQ(ReadWhole(b.Fd()), "second");
    struct stat info {};
    ASSERT_EQ(::fstat(a.Fd(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_nlink, 0u);
    EXPECT_EQ(TreeBelow(dir.Path()), std::vector<std::string>{});
  }
  EXPECT_EQ(TreeBelow(dir.Path()), std::vector<std::string>{});

  player::TempFile nowhere(dir / "missing-folder", "book", ".KVR");
  EXPECT_FALSE(nowhere.IsOpen());
  EXPECT_NE(nowhere.Error().find("missing-folder"), std::string::npos);
}

}  // namespace
