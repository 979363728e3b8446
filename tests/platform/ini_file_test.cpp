/*
 * Checks the INI reader and writer. Reads are parsed from in-memory text through FromText. Writes
 * go through a file path, so each one is checked by reading the file back or by opening a fresh
 * IniFile. The sample text covers trimming, case-blind names, duplicate keys and sections, quote
 * stripping and lines outside any section. The write tests check that untouched lines, comments
 * and blank lines survive, and that a failed write leaves memory as it was on disk.
 */
#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

namespace {

using platform::IniFile;

// Lines end in CRLF. "orphan" comes before any section, so no section lookup reaches it. "[FONT]"
// repeats "Font" in another case, so under the first-section rule its "Name" and "Extra" stay
// hidden.
const char* const kSample =
    "; comment\r\n"
    "orphan=before any section\r\n"
    "[Font]\r\n"
    "  Name =  Tahoma  \r\n"
    "Size=10\r\n"
    "size=99\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Half=\"open\r\n"
    "Inner=a \"b\" c\r\n"
    "Hex=0x1F\r\n"
    "Bad=12abc\r\n"
    "Equals=a=b\r\n"
    "\r\n"
    "[frmMain]\r\n"
    "btnOK.Caption=OK\r\n"
    "no equals sign here\r\n"
    "; skipped comment\r\n"
    ".Caption=Main\r\n"
    "[FONT]\r\n"
    "Name=Second section loses\r\n"
    "Extra=only here\r\n";

TEST(IniFileReadTest, FollowsThePlatformRules) {
  const IniFile ini = IniFile::FromText("x.ini", kSample);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // An expected "<default>" means the lookup found nothing and ReadString handed back the default
  // passed to it.
  const Case cases[] = {
      {"Font", "Name", "Tahoma"},                                    // key and value trimmed
      {"font", "NAME", "Tahoma"},                                    // names compared without case
      {"Font", "Size", "10"},                                        // first duplicate key wins
      {"Font", "Quoted", "  spaced  "},                              // one pair of outer quotes removed, inside kept
      {"Font", "Single", "x"},          {"Font", "Half", "\"open"},  // unmatched quote stays
      {"Font", "Inner", "a \"b\" c"},   {"Font", "Equals", "a=b"},   // divided at the first "="
      {"Font", "Extra", "<default>"},                                // first duplicate section wins
      {"Font", "orphan", "<default>"},  {"Missing", "Name", "<default>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "." + c.key);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
  }
  // ReadInteger reads the stored text "10" as the number 10.
  EXPECT_EQ(ini.ReadInteger("Font", "Size", -1), 10);
  // "0x1F" is taken as hexadecimal, giving 31.
  EXPECT_EQ(ini.ReadInteger("Font", "Hex", -1), 31);
  // "12abc" is not a whole number, so the default -1 comes back rather than a partial 12.
  EXPECT_EQ(ini.ReadInteger("Font", "Bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("Font", "Name", -1), -1);
  // A stored "10" counts as true.
  EXPECT_TRUE(ini.ReadBool("Font", "Size", false));
  // Each section is listed once, in its first spelling; the orphan line adds no entry.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Font", "frmMain"}));
  // Keys come only from lines with "=", so the comment and the line without "=" are left out; a
  // key may begin with ".".
  EXPECT_EQ(ini.ReadSection("frmmain"), (std::vector<std::string>{"btnOK.Caption", ".Caption"}));
  // Raw lines are kept, including the one without "=", but comments are still dropped.
  EXPECT_EQ(ini.ReadSectionLines("frmMain"),
            (std::vector<std::string>{"btnOK.Caption=OK", "no equals sign here", ".Caption=Main"}));
}

TEST(IniFileReadTest, OddLineEndingsAndAByteOrderMark) {
  // The leading byte order mark is skipped. A lone CR, a lone LF and a CRLF each end a line, and
  // the last line needs no ending.
  const IniFile ini = IniFile::FromText("x.ini", "\xEF\xBB\xBF[A]\rk1=v1\nk2=v2\r\n[B]\nk=last");
  EXPECT_EQ(ini.ReadString("A", "k1", ""), "v1");
  EXPECT_EQ(ini.ReadString("A", "k2", ""), "v2");
  EXPECT_EQ(ini.ReadString("B", "k", ""), "last");
}

TEST(IniFileWriteTest, UpdatesInPlaceAndKeepsEverythingElse) {
  ScopedTempDir dir;
  const std::string path = dir / "History.ini";
  // The seed holds the same key twice in different case, plus a comment and a blank line that must
  // survive.
  ASSERT_EQ(
      platform::WriteFileAtomically(path, "; keep me\r\n[History]\r\nFile0=a\r\nfile0=dup\r\n\r\n[Other]\r\nx=1\r\n"),
      "");
  IniFile ini(path);
  // Written with another case, this updates the first matching line and keeps its spelling
  // "File0"; "file0=dup" stays as it is.
  ini.WriteString("HISTORY", "FILE0", "b");
  // A new key goes after the section's last key and before the blank line, as the expected text
  // shows.
  ini.WriteString("History", "File1", "c");
  // A section that does not exist is appended at the end of the file.
  ini.WriteInteger("New", "Count", 2);
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(path, text));
  EXPECT_EQ(text,
            "; keep me\r\n[History]\r\nFile0=b\r\nfile0=dup\r\nFile1=c\r\n\r\n[Other]\r\nx=1\r\n[New]\r\nCount=2\r\n");
  // A fresh IniFile reads from disk, which proves the write reached the file.
  EXPECT_EQ(IniFile(path).ReadString("history", "file1", ""), "c");
}

TEST(IniFileWriteTest, ValuesReadBackAsWritten) {
  ScopedTempDir dir;
  const std::string path = dir / "new.ini";
  IniFile ini(path);  // missing file: empty, created by the first write
  // Padding, outer quotes and an empty value would all change under the read rules above if stored
  // bare, so each must come back exactly as written.
  const char* const values[] = {"plain", "  padded  ", "\"quoted\"", "'single'", "", "a=b;c", "ünï"};
  for (const char* v : values) {
    ini.WriteString("S", "K", v);
    // The file is re-opened on each pass, so the stored form is what gets checked, not the
    // writer's memory.
    EXPECT_EQ(IniFile(path).ReadString("S", "K", "<none>"), v);
  }
}

TEST(IniFileWriteTest, DeleteKeyAndEraseSection) {
  ScopedTempDir dir;
  const std::string path = dir / "x.ini";
  // "[a]" repeats "[A]" in another case.
  ASSERT_EQ(platform::WriteFileAtomically(path, "[A]\na=1\nb=2\n[B]\nc=3\n[a]\nd=4\n"), "");
  IniFile ini(path);
  // Key matching is case-blind, so "A" removes the line "a=1".
  ini.DeleteKey("A", "A");
  EXPECT_FALSE(ini.ValueExists("A", "a"));
  EXPECT_EQ(ini.ReadString("A", "b", ""), "2");
  // Erasing by one spelling removes both "[A]" and "[a]" with all their lines, leaving only
  // section B.
  ini.EraseSection("a");
  EXPECT_EQ(IniFile(path).Text(), "[B]\nc=3\n");
}

TEST(IniFileWriteTest, AnUnwritableFileRaisesAndKeepsMemoryAsOnDisk) {
  ScopedTempDir dir;
  // The folder does not exist, so the write cannot create the file.
  IniFile ini(dir / "missing-folder/x.ini");
  EXPECT_THROW(ini.WriteString("S", "K", "v"), platform::IniFileError);
  // The failed write must not show up in memory either.
  EXPECT_FALSE(ini.ValueExists("S", "K"));
}

}  // namespace
