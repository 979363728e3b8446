/*
 * Tests how the language file is chosen from a stored registry value, and how a numbered string
 * table is filled from a section of such a file. It also covers how charset names map to numbers
 * and how a file that is not UTF-8 is decoded. The fixture points the registry at a temporary
 * store through an environment variable and creates a program folder with several language files
 * in SetUp. Store writes the value and Resolve runs the lookup against that folder.
 */
#include "common/language_file.h"
#include "common/ui_strings.h"

#include "platform/atomic_file.h"
#include "platform/registry.h"
#include "tests/support/scoped_temp_dir.h"

#include <gtest/gtest.h>

namespace {

// Registry path and value name in one string, separated by backslashes; Resolve passes it whole.
constexpr const char* kLanguageValue = "Software\\Corvale\\Leafcast\\Language";

class ResolveLanguageFileTest : public ::testing::Test {
 protected:
  ScopedTempDir FStore;
  ScopedTempDir FProgram;
  // Members are built in declaration order, so FStore exists before its path is put in the
  // environment.
  ScopedEnv FRoot{"LEAFCAST_REGISTRY_DIR", FStore.Path().c_str()};

  void SetUp() override {
    // Both "German.lng" and "German.LNG" exist, so case can be told apart. "Deutsch.lng.lng"
    // exists, so a stored "Deutsch.lng" would only find it by getting a second extension.
    for (const char* f : {"English.lng", "German.lng", "German.LNG", "Deutsch.lng.lng"})
      ASSERT_EQ(platform::WriteFileAtomically(FProgram / f, "[Strings]\n"), "");
  }
  void Store(const std::string& value) {
    platform::Registry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Corvale\\Leafcast", true));
    reg.WriteString("Language", value);
  }
  std::string Resolve() const { return common::ResolveLanguageFile(kLanguageValue, FProgram.Path()); }
};

TEST_F(ResolveLanguageFileTest, NoKeyMeansEnglish) { EXPECT_EQ(Resolve(), FProgram / "English.lng"); }

TEST_F(ResolveLanguageFileTest, StoredValues) {
  struct Case {
    std::string stored;
    std::string expected;
  };
  // A bare name gets ".lng" added, while a name that already has an extension, in any case, is
  // used as it stands. A value naming a path, whether absolute, relative or with a backslash,
  // falls back to English.lng, as does one that names no existing file.
  const Case cases[] = {
      {"German", "German.lng"},
      {"German.LNG", "German.LNG"},
      {"Deutsch.lng", "English.lng"},            // no such file
      {"", "English.lng"},                       // ".lng" does not exist
      {FProgram / "German.lng", "English.lng"},  // absolute paths are not a choice
      {"../German.lng", "English.lng"},
      {"sub\\German", "English.lng"},
      {"..", "English.lng"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Store(c.stored);
    EXPECT_EQ(Resolve(), FProgram / c.expected);
  }
}

// Only a string value counts; an integer under the same name is treated as no choice.
TEST_F(ResolveLanguageFileTest, AValueOfAnotherTypeIsIgnored) {
  platform::Registry reg;
  ASSERT_TRUE(reg.OpenKey("Software\\Corvale\\Leafcast", true));
  reg.WriteInteger("Language", 7);
  EXPECT_EQ(Resolve(), FProgram / "English.lng");
}

// The fallback is returned as a path even when English.lng does not exist, so callers always get a
// name.
TEST_F(ResolveLanguageFileTest, EnglishEvenWhenItIsMissing) {
  ScopedTempDir empty;
  Store("German");
  EXPECT_EQ(common::ResolveLanguageFile(kLanguageValue, empty.Path()), empty / "English.lng");
}

TEST(LoadStringTableTest, FillsSlotsAndLeavesTheRest) {
  ScopedTempDir dir;
  const std::string file = dir / "x.lng";
  // The section name matches without regard to case ("[strings]" against "Strings"), and "||"
  // becomes a line break. An empty value, an index past the maximum of 450 and a key that is not a
  // number are all skipped.
  ASSERT_EQ(platform::WriteFileAtomically(file, "[strings]\n0=zero\n15=a||b\n16=\n450=last\n451=beyond\nx=1\n"), "");
  // 451 slots, so index 450, the maximum passed, is in range.
  std::array<std::string, 451> table;
  table[16] = "kept";
  table[17] = "also kept";
  EXPECT_TRUE(common::LoadStringTable(table, 450, file, "Strings"));
  EXPECT_EQ(table[0], "zero");
  EXPECT_EQ(table[15], "a\nb");
  // The empty value "16=" keeps the earlier text, and 17, absent from the file, keeps its own.
  EXPECT_EQ(table[16], "kept");
  EXPECT_EQ(table[17], "also kept");
  EXPECT_EQ(table[14], "");
  EXPECT_EQ(table[450], "last");

  std::array<std::string, 451> untouched;
  // A missing file still returns true and changes no slot.
  EXPECT_TRUE(common::LoadStringTable(untouched, 450, dir / "missing.lng", "Strings"));
  for (const std::string& s : untouched) EXPECT_EQ(s, "");
}

TEST(LanguageFileTest, CharsetNames) {
  struct Case {
    const char* name;
    int value;
  };
  // Names match without regard to case and with or without the "_CHARSET" suffix; an unknown or
  // empty name, and the bare suffix, give 1.
  const Case cases[] = {{"russian", 204},    {"RUSSIAN_CHARSET", 204}, {"xyz", 1},  {"", 1},
                        {"ansi", 0},         {"Oem_Charset", 255},     {"mac", 77}, {"_CHARSET", 1},
                        {"EastEurope", 238}, {"ChineseBig5", 136}};
  for (const Case& c : cases) EXPECT_EQ(common::CharsetFromName(c.name), c.value) << c.name;
}

TEST(LanguageFileTest, NonUtf8FilesAreDecodedFromTheirCharset) {
  ScopedTempDir dir;
  const std::string russian = dir / "Russian.lng";
  // The Font section names the charset, and the string's bytes are in that single-byte code page,
  // not UTF-8.
  ASSERT_EQ(platform::WriteFileAtomically(russian,
                                          "[Font]\r\nCharSet=RUSSIAN\r\n[Strings]\r\n14=\xCF\xF0\xE8\xE2\xE5\xF2\r\n"),
            "");
  EXPECT_EQ(common::OpenLanguageFile(russian).ReadString("Strings", "14", ""), "Привет");

  const std::string utf8 = dir / "Utf8.lng";
  // A file that is already valid UTF-8 is kept as it is, even though a charset is named.
  ASSERT_EQ(platform::WriteFileAtomically(utf8, "[Font]\nCharSet=RUSSIAN\n[Strings]\n14=Привет\n"), "");
  EXPECT_EQ(common::OpenLanguageFile(utf8).ReadString("Strings", "14", ""), "Привет");

  // Bytes that do not fit the named code page still give a readable file.
  const std::string broken = dir / "Broken.lng";
  // No charset is named and the bytes are not valid UTF-8. Each byte is widened to the UTF-8 form
  // of the same code point, so 0xE9 becomes C3 A9 and 0x81 becomes C2 81, and the next line still
  // reads.
  ASSERT_EQ(platform::WriteFileAtomically(broken, "[Strings]\n14=caf\xE9\x81\n15=ok\n"), "");
  const platform::IniFile ini = common::OpenLanguageFile(broken);
  EXPECT_EQ(ini.ReadString("Strings", "14", ""), "caf\xC3\xA9\xC2\x81");
  EXPECT_EQ(ini.ReadString("Strings", "15", ""), "ok");
}

}  // namespace
