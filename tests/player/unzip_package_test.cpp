#include "player/unzip_package.h"

#include "book_files.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

using namespace player_test;
using Kind = ZipEntry::Kind;
using Names = std::vector<std::string>;

// The archive is unpacked into <dir>/out/Preview; <dir>/out is where an escaping entry
// would land, so the whole of <dir> must hold nothing but the archive and what lies in
// the unpack folder.
class UnzipPackageTest : public ::testing::Test {
 protected:
  ScopedTempDir FDir;
  std::string Archive() const { return FDir / "book.zip"; }
  std::string Destination() const { return FDir / "out/Preview"; }

  player::TUnzipResult Unpack(const std::vector<ZipEntry>& entries)
  {
    MakeZip(Archive(), entries);
    return player::UnzipPackage(Archive(), Destination());
  }
  Names Outside() const
  {
    Names names;
    for (const std::string& name : TreeBelow(FDir.Path()))
      if (name != "book.zip" && name != "out" && name.rfind("out/Preview", 0) != 0) names.push_back(name);
    return names;
  }
};

TEST_F(UnzipPackageTest, UnpacksABookWithItsFolders)
{
  const player::TUnzipResult result = Unpack(BookEntries("Atlas", "1", "800", "600"));
  EXPECT_EQ(result.Error, "");
  EXPECT_EQ(result.Skipped, Names{});
  EXPECT_EQ(result.FilesWritten, 5);
  EXPECT_EQ(ReadFile(Destination() + "/Presenter.js"), "// the viewer");
  EXPECT_EQ(ReadFile(Destination() + "/files/normalpic/1.jpg"), "not really a picture");
  EXPECT_TRUE(std::filesystem::is_regular_file(Destination() + "/ExeConfig.xml"));
}

struct HostileCase {
  const char* what;
  std::vector<ZipEntry> entries;
  Names skipped;  // entry names reported as left out
};

TEST_F(UnzipPackageTest, HostileEntriesNeverLeaveTheFolder)
{
  const std::string outside = FDir / "out/evil.txt";
  const std::vector<HostileCase> cases = {
      {"dot-dot", {{"../evil.txt", "x"}}, {"../evil.txt"}},
      {"dot-dot inside", {{"files/../../evil.txt", "x"}}, {"files/../../evil.txt"}},
      {"backslash dot-dot", {{"..\\evil.txt", "x"}}, {"..\\evil.txt"}},
      {"mixed separators", {{"files\\..\\../evil.txt", "x"}}, {"files\\..\\../evil.txt"}},
      {"absolute", {{outside, "x"}}, {outside}},
      {"drive", {{"C:\\evil.txt", "x"}}, {"C:\\evil.txt"}},
      {"link then file through it",
       {{"files", "../..", Kind::Link}, {"files/evil.txt", "x"}},
       {"files"}},
      {"absolute link", {{"link", FDir.Path(), Kind::Link}}, {"link"}},
      {"encrypted", {{"secret.txt", "x", Kind::File, 0, true}}, {"secret.txt"}},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(FDir / "out");
    std::vector<ZipEntry> entries = c.entries;
    entries.push_back({"ok.txt", "fine"});
    const player::TUnzipResult result = Unpack(entries);
    EXPECT_EQ(result.Error, "");
    Names skipped;
    for (const std::string& line : result.Skipped) skipped.push_back(line.substr(0, line.find(": ")));
    EXPECT_EQ(skipped, c.skipped);
    EXPECT_EQ(Outside(), Names{});
    EXPECT_EQ(ReadFile(Destination() + "/ok.txt"), "fine");
    for (const std::string& name : TreeBelow(Destination())) {
      EXPECT_FALSE(std::filesystem::is_symlink(Destination() + "/" + name)) << name;
      EXPECT_NE(name.find("secret"), 0u) << name;
    }
  }
}

// Links already lying in the unpack folder are replaced or refused, never written through.
TEST_F(UnzipPackageTest, LinksInTheWayAreNotFollowed)
{
  std::filesystem::create_directories(Destination());
  std::filesystem::create_directories(FDir / "elsewhere");
  WriteFile(FDir / "elsewhere/target.txt", "keep me");
  std::filesystem::create_symlink(FDir / "elsewhere/target.txt", Destination() + "/page.txt");
  std::filesystem::create_directory_symlink(FDir / "elsewhere", Destination() + "/files");

  const player::TUnzipResult result = Unpack({{"page.txt", "new page"}, {"files/evil.txt", "x"}});
  EXPECT_EQ(ReadFile(FDir / "elsewhere/target.txt"), "keep me");
  EXPECT_FALSE(std::filesystem::exists(FDir / "elsewhere/evil.txt"));
  EXPECT_FALSE(std::filesystem::is_symlink(Destination() + "/page.txt"));
  EXPECT_EQ(ReadFile(Destination() + "/page.txt"), "new page");
  ASSERT_EQ(result.Skipped.size(), 1u);
  EXPECT_EQ(result.Skipped[0].rfind("files/evil.txt: ", 0), 0u) << result.Skipped[0];
}

TEST_F(UnzipPackageTest, FilesGetOrdinaryPermissions)
{
  const mode_t oldMask = ::umask(022);
  Unpack({{"run.sh", "#!/bin/sh", Kind::File, 06755}, {"private.txt", "x", Kind::File, 0600}});
  ::umask(oldMask);
  for (const char* name : {"run.sh", "private.txt"}) {
    struct stat info {};
    ASSERT_EQ(::lstat((Destination() + "/" + name).c_str(), &info), 0) << name;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << name;
    EXPECT_EQ(info.st_mode & 07777, 0644u) << name;
  }
}

TEST_F(UnzipPackageTest, ADamagedEntryLeavesNoHalfFile)
{
  const std::string page(5000, 'p');
  std::string zip = MakeZip(Archive(), {{"page.txt", page, Kind::File, 0, false, true}, {"ok.txt", "fine"}});
  const size_t at = zip.find(page);
  ASSERT_NE(at, std::string::npos);
  zip[at + 2500] = 'q';  // the stored checksum no longer fits
  WriteFile(Archive(), zip);

  const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination());
  EXPECT_EQ(result.Error, "");
  ASSERT_EQ(result.Skipped.size(), 1u);
  EXPECT_EQ(result.Skipped[0].rfind("page.txt: ", 0), 0u) << result.Skipped[0];
  EXPECT_FALSE(std::filesystem::exists(Destination() + "/page.txt"));
  EXPECT_EQ(ReadFile(Destination() + "/ok.txt"), "fine");
}

TEST_F(UnzipPackageTest, AnUnreadableArchiveUnpacksNothingAndSaysWhy)
{
  WriteFile(Archive(), "PK\x03\x04 but nothing more of an archive");
  const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination());
  EXPECT_EQ(result.Error.rfind("its archive cannot be read (", 0), 0u) << result.Error;
  EXPECT_EQ(result.FilesWritten, 0);
  EXPECT_EQ(TreeBelow(Destination()), Names{});
}

}  // namespace

namespace {

struct RefusalCase {
  const char* what;
  std::string archive;
  player::TUnzipLimits limits;
  const char* why;  // a part of the reason given
};

// Refusals are judged from the archive's directory, or at the latest when an entry shows
// more data than it declared; either way the unpack folder is left empty.
TEST_F(UnzipPackageTest, BooksBeyondTheBoundsAreRefusedAndLeaveNothing)
{
  const std::string big(200000, 'b');  // deflates to almost nothing
  const std::string plain = MakeZip(FDir / "plain.zip", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}});
  std::vector<ZipEntry> many;
  for (int i = 0; i < 300; ++i) many.push_back({"page" + std::to_string(i) + ".jpg", "x"});
  std::string huge = MakeZip(FDir / "huge.zip", many);
  for (int i = 0; i < 300; ++i) huge = WithDeclaredSize(huge, "page" + std::to_string(i) + ".jpg", 0xFFFFFFF0u);
  player::TUnzipLimits roomy;
  roomy.ExpansionAllowance = UINT64_MAX / 2;
  struct statvfs space {};
  ASSERT_EQ(::statvfs(FDir.Path().c_str(), &space), 0);
  const bool diskHoldsHuge = std::uint64_t{space.f_bavail} * space.f_frsize > std::uint64_t{300} * 0xFFFFFFF0u;

  const std::vector<RefusalCase> cases = {
      {"too many entries", plain, {3, 32, 1 << 20}, "more than the 3 a book may have"},
      {"a bomb by its declared sizes",
       WithDeclaredSize(MakeZip(FDir / "bomb.zip", {{"Presenter.js", "x"}, {"files/1.jpg", "y"}}), "files/1.jpg",
                        0xF0000000u),
       {}, "far more than a book of"},
      {"more than the disk holds", huge, roomy, "are free in"},
      {"an entry larger than declared",
       WithDeclaredSize(MakeZip(FDir / "liar.zip", {{"a.txt", "first"}, {"big.txt", big}}), "big.txt", 1000), {},
       "holds more data than its archive says"},
      {"a stored entry larger than declared",
       WithDeclaredSize(MakeZip(FDir / "liar.zip", {{"a.txt", "first"}, {"big.txt", big, Kind::File, 0, false, true}}),
                        "big.txt", 1000),
       {}, "holds more data than its archive says"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (diskHoldsHuge && c.archive == huge) continue;  // a disk of more than a terabyte free
    std::filesystem::remove_all(FDir / "out");
    std::filesystem::create_directories(Destination());
    WriteFile(Destination() + "/left-from-before.txt", "x");
    WriteFile(Archive(), c.archive);
    const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination(), c.limits);
    EXPECT_NE(result.Error.find(c.why), std::string::npos) << result.Error;
    EXPECT_EQ(result.FilesWritten, 0);
    EXPECT_EQ(TreeBelow(Destination()), Names{});
  }
}

// The product's own bounds, not smaller ones given for a test: 65,535 entries pass and
// one more is refused; a declared total of exactly 32 x the archive + 64 MB passes and one
// byte more is refused.
TEST_F(UnzipPackageTest, TheDefaultBoundsHoldAtTheirEdges)
{
  const player::TUnzipLimits defaults;
  std::vector<ZipEntry> many;
  for (std::int64_t i = 0; i < defaults.MaxEntries; ++i) many.push_back({std::to_string(i), ""});
  player::TUnzipResult result = Unpack(many);
  EXPECT_EQ(result.Error, "");
  EXPECT_EQ(result.FilesWritten, defaults.MaxEntries);
  many.push_back({"one-more", ""});
  result = Unpack(many);
  EXPECT_NE(result.Error.find("more than the 65535 a book may have"), std::string::npos) << result.Error;
  EXPECT_EQ(TreeBelow(Destination()), Names{});

  const std::string archive = MakeZip(Archive(), {{"Presenter.js", "v"}, {"big.txt", "x"}});
  const std::uint64_t bound = archive.size() * defaults.ExpansionFactor + defaults.ExpansionAllowance;
  for (const std::uint64_t total : {bound, bound + 1}) {
    SCOPED_TRACE(total - bound);
    WriteFile(Archive(), WithDeclaredSize(archive, "big.txt", static_cast<std::uint32_t>(total - 1)));
    WriteFile(Destination() + "/left-from-before.txt", "x");
    result = player::UnzipPackage(Archive(), Destination());
    const bool refused = result.Error.find("far more than a book of") != std::string::npos;
    EXPECT_EQ(refused, total > bound) << result.Error;
    if (refused) EXPECT_EQ(TreeBelow(Destination()), Names{});
  }
}

// Pictures are stored as they are, texts deflated, and entries may be encrypted: none of
// them counts against a book that keeps within the bounds.
TEST_F(UnzipPackageTest, StoredDeflatedAndEncryptedEntriesAreWithinTheBounds)
{
  const std::string picture(300000, 'j');
  const player::TUnzipResult result = Unpack({
      {"files/normalpic/1.jpg", picture, Kind::File, 0, false, true},
      {"Presenter.js", std::string(100000, 'v')},
      {"files/attachment/locked.pdf", picture, Kind::File, 0, true, true, true},
      {"files/attachment/old.pdf", picture, Kind::File, 0, true},
  });
  EXPECT_EQ(result.Error, "");
  EXPECT_EQ(result.FilesWritten, 2);
  EXPECT_EQ(result.Skipped.size(), 2u);  // no password is known
  EXPECT_EQ(ReadFile(Destination() + "/files/normalpic/1.jpg"), picture);
}

TEST_F(UnzipPackageTest, AStoppedUnpackingLeavesNothing)
{
  MakeZip(Archive(), {{"a.txt", std::string(300000, 'a')}, {"b.txt", "b"}});
  int calls = 0;
  std::uint64_t declared = 0;
  const player::TUnzipResult result =
      player::UnzipPackage(Archive(), Destination(), {}, [&](std::uint64_t, std::uint64_t total) {
        declared = total;
        return ++calls < 2;
      });
  EXPECT_EQ(result.Error, "unpacking was stopped");
  EXPECT_EQ(declared, 300001u);
  EXPECT_EQ(TreeBelow(Destination()), Names{});
}

// Unpacking opens one folder below the other and could go deeper than any path can name;
// such an entry is left out.
TEST_F(UnzipPackageTest, EntriesDeeperThanThePathLimitAreLeftOutAndTheFolderIsPrivate)
{
  std::string deep;
  while (deep.size() < 5000) deep += "deep/";
  const player::TUnzipResult result = Unpack({{deep + "page.jpg", "x"}, {"ok.txt", "fine"}});
  EXPECT_EQ(result.Error, "");
  ASSERT_EQ(result.Skipped.size(), 1u);
  EXPECT_NE(result.Skipped[0].find("longer than this system allows"), std::string::npos);
  EXPECT_EQ(TreeBelow(Destination()), Names{"ok.txt"});
  struct stat info {};
  ASSERT_EQ(::stat(Destination().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
  ASSERT_EQ(::stat((FDir / "out").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

}  // namespace
