#include "player/unzip_package.h"

#include "book_files.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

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

  player::TUnzipResult Unpack(const std::vector<ZipEntry>& entries) {
    MakeZip(Archive(), entries);
    return player::UnzipPackage(Archive(), Destination());
  }
  Names Outside() const {
    Names names;
    for (const std::string& name : TreeBelow(FDir.Path()))
      if (name != "book.zip" && name != "out" && name.rfind("out/Preview", 0) != 0) names.push_back(name);
    return names;
  }
};

TEST_F(UnzipPackageTest, UnpacksABookWithItsFolders) {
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

TEST_F(UnzipPackageTest, HostileEntriesNeverLeaveTheFolder) {
  const std::string outside = FDir / "out/evil.txt";
  const std::vector<HostileCase> cases = {
      {"dot-dot", {{"../evil.txt", "x"}}, {"../evil.txt"}},
      {"dot-dot inside", {{"files/../../evil.txt", "x"}}, {"files/../../evil.txt"}},
      {"backslash dot-dot", {{"..\\evil.txt", "x"}}, {"..\\evil.txt"}},
      {"mixed separators", {{"files\\..\\../evil.txt", "x"}}, {"files\\..\\../evil.txt"}},
      {"absolute", {{outside, "x"}}, {outside}},
      {"drive", {{"C:\\evil.txt", "x"}}, {"C:\\evil.txt"}},
      {"link then file through it", {{"files", "../..", Kind::Link}, {"files/evil.txt", "x"}}, {"files"}},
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
TEST_F(UnzipPackageTest, LinksInTheWayAreNotFollowed) {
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

TEST_F(UnzipPackageTest, FilesGetOrdinaryPermissions) {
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

TEST_F(UnzipPackageTest, ADamagedEntryLeavesNoHalfFile) {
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

TEST_F(UnzipPackageTest, AnUnreadableArchiveUnpacksNothingAndSaysWhy) {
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
TEST_F(UnzipPackageTest, BooksBeyondTheBoundsAreRefusedAndLeaveNothing) {
  const std::string big(200000, 'b');  // deflates to almost nothing
  const std::string plain =
      MakeZip(FDir / "plain.zip", {{"a.txt", "a"}, {"b.txt", "b"}, {"c.txt", "c"}, {"d.txt", "d"}});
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
       {},
       "far more than a book of"},
      {"more than the disk holds", huge, roomy, "are free in"},
      {"an entry larger than declared",
       WithDeclaredSize(MakeZip(FDir / "liar.zip", {{"a.txt", "first"}, {"big.txt", big}}), "big.txt", 1000),
       {},
       "holds more data than its archive says"},
      {"a stored entry larger than declared",
       WithDeclaredSize(MakeZip(FDir / "liar.zip", {{"a.txt", "first"}, {"big.txt", big, Kind::File, 0, false, true}}),
                        "big.txt", 1000),
       {},
       "holds more data than its archive says"},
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
// one more is refused; a book that takes exactly 32 x the archive + 64 MB + a block per
// entry passes and one block more is refused (each file takes whole blocks).
TEST_F(UnzipPackageTest, TheDefaultBoundsHoldAtTheirEdges) {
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

  struct statvfs space {};
  ASSERT_EQ(::statvfs(FDir.Path().c_str(), &space), 0);
  const std::uint64_t block = std::max<std::uint64_t>(defaults.BlockBytes, space.f_frsize);
  const std::string archive = MakeZip(Archive(), {{"Presenter.js", "v"}, {"big.txt", "x"}});
  const std::uint64_t bound = archive.size() * defaults.ExpansionFactor + defaults.ExpansionAllowance + 2 * block;
  const std::uint64_t largest = (bound - block) / block * block;  // beside Presenter.js's one block
  for (const std::uint64_t declared : {largest, largest + 1}) {
    SCOPED_TRACE(declared - largest);
    WriteFile(Archive(), WithDeclaredSize(archive, "big.txt", static_cast<std::uint32_t>(declared)));
    WriteFile(Destination() + "/left-from-before.txt", "x");
    result = player::UnzipPackage(Archive(), Destination());
    const bool refused = result.Error.find("far more than a book of") != std::string::npos;
    EXPECT_EQ(refused, declared > largest) << result.Error;
    if (refused) EXPECT_EQ(TreeBelow(Destination()), Names{});
  }
}

// Pictures are stored as they are, texts deflated, and entries may be encrypted: none of
// them counts against a book that keeps within the bounds.
TEST_F(UnzipPackageTest, StoredDeflatedAndEncryptedEntriesAreWithinTheBounds) {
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

TEST_F(UnzipPackageTest, AStoppedUnpackingLeavesNothing) {
  MakeZip(Archive(), {{"a.txt", std::string(300000, 'a')}, {"b.txt", "b"}});
  int calls = 0;
  std::uint64_t declared = 0;
  const player::TUnzipResult result =
      player::UnzipPackage(Archive(), Destination(), {}, [&](std::uint64_t, std::uint64_t total) {
        if (total == 0) return true;  // still opening the archive
        declared = total;
        return ++calls < 2;
      });
  EXPECT_EQ(result.Error, "unpacking was stopped");
  EXPECT_EQ(declared, 303104u + 4096u);  // whole blocks of 4 KB
  EXPECT_EQ(TreeBelow(Destination()), Names{});
}

// Unpacking opens one folder below the other and could go deeper than any path can name;
// such an entry is left out.
TEST_F(UnzipPackageTest, EntriesDeeperThanThePathLimitAreLeftOutAndTheFolderIsPrivate) {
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

namespace {

// Entries that are folders "c/c/c/.../" `depth` levels deep, one chain per letter: the
// archive is small and declares 0 bytes, yet every level is a folder on disk.
std::vector<ZipEntry> FolderChains(int chains, int depth) {
  std::vector<ZipEntry> entries;
  for (int c = 0; c < chains; ++c) {
    std::string name;
    for (int level = 0; level < depth; ++level) name += std::string(1, static_cast<char>('a' + c)) + "/";
    entries.push_back({name, "", Kind::Folder});
  }
  return entries;
}

// The same chains made by the name of a file at their bottom, with no folder entry at all.
std::vector<ZipEntry> FileAtTheBottomOfChains(int chains, int depth) {
  std::vector<ZipEntry> entries;
  for (ZipEntry& chain : FolderChains(chains, depth)) entries.push_back({chain.Name + "page.jpg", "x"});
  return entries;
}

struct FolderBookCase {
  const char* what;
  std::vector<ZipEntry> entries;
  player::TUnzipLimits limits;
  const char* why;
};

// Folders take disk blocks and inodes like files do; a book made of them is judged by what
// its folders take, whether the archive lists them or only names them.
TEST_F(UnzipPackageTest, FoldersCountAgainstTheBounds) {
  player::TUnzipLimits noAllowance;
  noAllowance.ExpansionAllowance = 0;
  player::TUnzipLimits fewEntries;
  fewEntries.MaxEntries = 1000;
  const std::vector<FolderBookCase> cases = {
      {"folder chains against the disk bound", FolderChains(10, 500), noAllowance, "far more than a book of"},
      {"a file's folders against the disk bound", FileAtTheBottomOfChains(10, 500), noAllowance,
       "far more than a book of"},
      {"folder chains against the entry bound", FolderChains(4, 300), fewEntries,
       "makes 1200 files and folders, more than the 1000"},
      {"a file's folders against the entry bound", FileAtTheBottomOfChains(4, 300), fewEntries,
       "makes 1204 files and folders, more than the 1000"},
  };
  for (const FolderBookCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(FDir / "out");
    MakeZip(Archive(), c.entries);
    const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination(), c.limits);
    EXPECT_NE(result.Error.find(c.why), std::string::npos) << result.Error;
    EXPECT_EQ(TreeBelow(Destination()), Names{});
  }
}

// The progress counts the folders as they are made: a book of folders alone does not stand
// at its end before it has begun.
TEST_F(UnzipPackageTest, TheProgressCountsFolders) {
  MakeZip(Archive(), FolderChains(3, 20));
  std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
  const player::TUnzipResult result =
      player::UnzipPackage(Archive(), Destination(), {}, [&](std::uint64_t done, std::uint64_t total) {
        calls.emplace_back(done, total);
        return true;
      });
  EXPECT_EQ(result.Error, "");
  ASSERT_FALSE(calls.empty());
  const std::uint64_t total = calls.back().second;
  EXPECT_GE(total, 60u * 4096u);
  EXPECT_EQ(calls.back().first, total);
  const auto halfway =
      std::count_if(calls.begin(), calls.end(), [&](const auto& call) { return call.first > 0 && call.first < total; });
  EXPECT_GE(halfway, 50);
  EXPECT_EQ(TreeBelow(Destination()).size(), 60u);
}

// A ZIP64 archive whose directory lists `count` entries of one-letter names and nothing
// else: all it takes to make a ZIP reader hold `count` entries in memory.
void WriteWideDirectory(const std::string& path, std::uint64_t count) {
  std::ofstream out(path, std::ios::binary);
  auto put = [&out](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const std::uint64_t entrySize = 46 + 1;
  std::vector<char> chunk;
  chunk.reserve(entrySize * 65536);
  auto add = [&chunk](std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) chunk.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  for (std::uint64_t i = 0; i < count; ++i) {
    add(0x02014b50, 4);
    add(20, 2);
    add(20, 2);
    add(0, 2);
    add(0, 2);  // made by, needed, flags, stored
    add(0, 2);
    add(0x21, 2);  // time, date
    add(0, 4);
    add(0, 4);
    add(0, 4);  // checksum, sizes
    add(1, 2);
    add(0, 2);
    add(0, 2);  // name, extra, comment lengths
    add(0, 2);
    add(0, 2);
    add(0, 4);
    add(0, 4);  // disk, attributes, offset
    chunk.push_back('a');
    if (chunk.size() >= entrySize * 65536 || i + 1 == count) {
      out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
      chunk.clear();
    }
  }
  const std::uint64_t directorySize = count * entrySize;
  const std::uint64_t end64 = directorySize;
  put(0x06064b50, 4);
  put(44, 8);
  put(45, 2);
  put(45, 2);
  put(0, 4);
  put(0, 4);
  put(count, 8);
  put(count, 8);
  put(directorySize, 8);
  put(0, 8);
  put(0x07064b50, 4);
  put(0, 4);
  put(end64, 8);
  put(1, 4);
  put(0x06054b50, 4);
  put(0, 2);
  put(0, 2);
  put(0xFFFF, 2);
  put(0xFFFF, 2);
  put(0xFFFFFFFF, 4);
  put(0xFFFFFFFF, 4);
  put(0, 2);
}

std::uint64_t DataBytesInUse() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmData:", 0) == 0) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// Two million entries are refused from the archive's end record, before the directory is
// read: in a child whose memory is capped far below what reading them would take.
TEST_F(UnzipPackageTest, AHugeDirectoryIsRefusedBeforeItIsRead) {
  WriteWideDirectory(Archive(), 2000000);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlim_t cap = DataBytesInUse() + (std::uint64_t{128} << 20);
    const rlimit limit{cap, cap};
    if (::setrlimit(RLIMIT_DATA, &limit) != 0) ::_exit(3);
    const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination());
    const bool refused = result.Error.find("it holds 2000000 files, more than the 65535") != std::string::npos;
    ::_exit(refused && TreeBelow(Destination()).empty() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A name the archive refuses is told, but a name of 4 KB does not fill the message.
TEST_F(UnzipPackageTest, LongNamesAreCutInMessages) {
  const std::string name = std::string(4000, 'n') + "/evil.lnk";
  const player::TUnzipResult result = Unpack({{name, "/etc/passwd", Kind::Link}, {"ok.txt", "fine"}});
  ASSERT_EQ(result.Skipped.size(), 1u);
  EXPECT_LT(result.Skipped[0].size(), 160u) << result.Skipped[0];
  EXPECT_NE(result.Skipped[0].find("\xE2\x80\xA6"), std::string::npos);
  EXPECT_NE(result.Skipped[0].find("/evil.lnk: it is a link or a special file"), std::string::npos);
}

}  // namespace

namespace {

constexpr std::size_t kEndSize = 22;

// A classic end record.
std::string EndRecord(std::uint64_t entries, std::uint64_t directoryBytes, std::uint64_t directoryOffset,
                      std::uint64_t commentLength = 0) {
  std::string record;
  PutLittle(record, 0x06054b50, 4);
  PutLittle(record, 0, 4);  // this disk, the directory's disk
  PutLittle(record, entries, 2);
  PutLittle(record, entries, 2);
  PutLittle(record, directoryBytes, 4);
  PutLittle(record, directoryOffset, 4);
  PutLittle(record, commentLength, 2);
  return record;
}

// The archive's end record at `distance` bytes before its end, followed by a decoy at the
// very end that lists only the archive's first entry (a copy of its directory record placed
// right in front of the decoy). The real record's comment runs to the end where a comment
// can; `gap` bytes between the directory and the record part them.
std::string WithDecoyAtTheEnd(const std::string& zip, std::size_t distance, std::size_t gap) {
  const ZipDirectory directory = ZipDirectoryOf(zip);
  const std::size_t firstRecordSize = 46 + GetLittle(zip, directory.Offset + 28, 2);
  const std::string firstRecord = zip.substr(directory.Offset, firstRecordSize);
  const std::size_t afterRecord = distance - kEndSize;
  std::string out = zip.substr(0, zip.size() - kEndSize) + std::string(gap, '\0');
  out += EndRecord(directory.Entries, directory.Bytes, directory.Offset, afterRecord <= 0xFFFF ? afterRecord : 0);
  out += std::string(afterRecord - firstRecordSize - kEndSize, '\0');
  const std::uint64_t firstRecordAt = out.size();
  out += firstRecord + EndRecord(1, firstRecordSize, firstRecordAt);
  return out;
}

std::vector<ZipEntry> Pages(int count) {
  std::vector<ZipEntry> pages;
  for (int i = 0; i < count; ++i) pages.push_back({"page" + std::to_string(i) + ".jpg", "x"});
  return pages;
}

struct PlacementCase {
  std::size_t distance;  // from the record's first byte to the end of the archive
  std::size_t gap;
  const char* refusal;  // a part of the reason; empty when the decoy's one page is played
};

// Wherever the end records lie, the directory that is read is the one whose bounds were
// judged: the library looks for records one byte further back than 64 KB and a comment
// reach, and it never reads the directory of a record that does not close the archive.
TEST_F(UnzipPackageTest, TheDirectoryReadIsTheOneJudgedWhereverTheEndRecordsLie) {
  const std::string zip = MakeZip(FDir / "pages.zip", Pages(200));
  player::TUnzipLimits limits;
  limits.MaxDirectoryBytes = 4096;  // the whole directory is larger, the decoy's far smaller
  ASSERT_GT(ZipDirectoryOf(zip).Bytes, limits.MaxDirectoryBytes);
  const std::vector<PlacementCase> cases = {
      {65557, 0, "more than one end record"},  // its comment reaches the end, like the decoy's
      {65558, 0, "more than one end record"},  // right after its directory, like a writer puts it
      {65558, 16, ""},                         // neither: the library passes it by
      {65559, 0, ""},                          // too far back for the library to look
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " bytes from the end, " + std::to_string(c.gap) + " apart");
    std::filesystem::remove_all(FDir / "out");
    WriteFile(Archive(), WithDecoyAtTheEnd(zip, c.distance, c.gap));
    const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination(), limits);
    if (*c.refusal) {
      EXPECT_NE(result.Error.find(c.refusal), std::string::npos) << result.Error;
      EXPECT_EQ(TreeBelow(Destination()), Names{});
    } else {
      EXPECT_EQ(result.Error, "");
      EXPECT_EQ(TreeBelow(Destination()), Names{"page0.jpg"});
    }
  }
}

// A book followed by thousands of copies of its end record made the library read its whole
// directory once for each copy: such a book is refused before the library is asked.
TEST_F(UnzipPackageTest, ABookEndingInManyEndRecordsIsRefused) {
  std::string zip = MakeZip(Archive(), Pages(2000));
  const std::string end = zip.substr(zip.size() - kEndSize);
  for (int i = 0; i < 2900; ++i) zip += end;
  WriteFile(Archive(), zip);
  const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination());
  EXPECT_NE(result.Error.find("more than one end record"), std::string::npos) << result.Error;
  EXPECT_EQ(TreeBelow(Destination()), Names{});
}

// Books whose end is plain are played, whatever else their last bytes hold: a 64-bit end
// record behind a saturated classic one, or an archive stored as the book's last file (its
// own end record lies in the book's last 64 KB).
TEST_F(UnzipPackageTest, BooksWithAPlainEndArePlayed) {
  const std::string inner = MakeZip(FDir / "inner.zip", {{"word/document.xml", "<w:document/>"}});
  const std::vector<ZipEntry> book = {{"Presenter.js", "// the viewer"}, {"files/normalpic/1.jpg", "a page"}};
  std::vector<ZipEntry> withArchive = book;
  withArchive.push_back({"files/attachment/report.docx", inner, Kind::File, 0, false, true});
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"saturated classic end record", WithSaturatedEnd(MakeZip(FDir / "book.zip", book))},
      {"an archive stored last", MakeZip(FDir / "book.zip", withArchive)},
  };
  for (const auto& [what, archive] : cases) {
    SCOPED_TRACE(what);
    std::filesystem::remove_all(FDir / "out");
    WriteFile(Archive(), archive);
    const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination());
    EXPECT_EQ(result.Error, "");
    EXPECT_EQ(ReadFile(Destination() + "/Presenter.js"), "// the viewer");
    EXPECT_EQ(ReadFile(Destination() + "/files/normalpic/1.jpg"), "a page");
  }
}

// The directory is believed only where the entries' own headers agree with it, and no
// name stands for two files.
TEST_F(UnzipPackageTest, AnArchiveWhoseEntriesDisagreeIsRefused) {
  const std::string zip = MakeZip(FDir / "pages.zip", {{"a.txt", "first"}, {"b.txt", "second"}});
  std::string twice = zip;
  for (std::size_t at = twice.find("b.txt"); at != std::string::npos; at = twice.find("b.txt", at)) twice[at] = 'a';
  std::string otherLocalName = zip;
  otherLocalName[otherLocalName.find("b.txt")] = 'c';  // the local header comes first
  const std::vector<std::pair<std::string, const char*>> cases = {
      {twice, "two of its files have the same name"},
      {otherLocalName, "its archive cannot be read"},
  };
  for (const auto& [archive, why] : cases) {
    SCOPED_TRACE(why);
    std::filesystem::create_directories(Destination());
    WriteFile(Destination() + "/left-from-before.txt", "x");
    WriteFile(Archive(), archive);
    const player::TUnzipResult result = player::UnzipPackage(Archive(), Destination());
    EXPECT_NE(result.Error.find(why), std::string::npos) << result.Error;
    EXPECT_EQ(TreeBelow(Destination()), Names{});
  }
}

// Asked to stop while the archive is still being opened, the unpacking stops there.
TEST_F(UnzipPackageTest, AStopWhileTheArchiveOpensStopsIt) {
  MakeZip(Archive(), Pages(100));
  bool askedWhileOpening = false;
  const player::TUnzipResult result =
      player::UnzipPackage(Archive(), Destination(), {}, [&](std::uint64_t, std::uint64_t total) {
        askedWhileOpening = askedWhileOpening || total == 0;
        return total != 0;
      });
  EXPECT_TRUE(askedWhileOpening);
  EXPECT_EQ(result.Error, "unpacking was stopped");
  EXPECT_EQ(TreeBelow(Destination()), Names{});
}

}  // namespace
