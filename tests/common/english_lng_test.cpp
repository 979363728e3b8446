#include "common/language_file.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const std::string kEnglish = std::string(LEAFCAST_SOURCE_DIR) + "/data/English.lng";

TEST(EnglishLanguageFileTest, EveryMessageTheEditorShowsHasAText) {
  std::array<std::string, common::kHighestUiString + 1> table;
  common::LoadStringTable(table, common::kHighestUiString, kEnglish, "Strings");
  for (int i : {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 24, 25, 26, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37,
                38, 39, 41, 44, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 85, 86, 95, 96, 97})
    EXPECT_FALSE(table[static_cast<size_t>(i)].empty()) << "UI string " << i;
  EXPECT_EQ(table[33].back(), ' ');  // the error text follows it directly
  const platform::IniFile ini = common::OpenLanguageFile(kEnglish);
  EXPECT_EQ(ini.ReadSection("Strings").size(), 451u);
}

TEST(EnglishLanguageFileTest, FormatTextsTakeExactlyTheirArguments) {
  std::array<std::string, common::kHighestUiString + 1> table;
  common::LoadStringTable(table, common::kHighestUiString, kEnglish, "Strings");
  using common::FormatText;
  const std::string s35 = FormatText(table[35], {std::string("/out/book")});
  const std::string s37 = FormatText(table[37], {std::string("7"), std::int64_t{12}});
  const std::string s39 = FormatText(table[39], {std::int64_t{3}, std::int64_t{12}});
  for (const std::string* s : {&s35, &s37, &s39}) EXPECT_EQ(s->find('%'), std::string::npos) << *s;
  // The message of a locked ZIP book never shows the password.
  EXPECT_EQ(table[21].find('%'), std::string::npos) << table[21];
  EXPECT_NE(s35.find("/out/book"), std::string::npos);
  EXPECT_NE(s37.find("12"), std::string::npos);
  EXPECT_NE(s39.find("3"), std::string::npos);

  // The import's failures: each names the file, the renderer's page failures the page too, and
  // no two reasons read the same.
  std::set<std::string> told;
  for (int i = 60; i <= 70; ++i) {
    const std::string s = FormatText(table[static_cast<size_t>(i)], {std::string("/docs/book.pdf"), std::int64_t{17}});
    EXPECT_EQ(s.find('%'), std::string::npos) << s;
    EXPECT_NE(s.find("/docs/book.pdf"), std::string::npos) << s;
    EXPECT_EQ(s.find("17") != std::string::npos, i >= 69) << s;
    told.insert(s);
  }
  EXPECT_EQ(told.size(), 11u);
  // An import of fewer pages than the file counts: the file, then how many of how many.
  const std::string s95 = FormatText(table[95], {std::string("/docs/book.pdf"), std::int64_t{24}, std::int64_t{25}});
  EXPECT_EQ(s95.find('%'), std::string::npos) << s95;
  EXPECT_NE(s95.find("24 of 25"), std::string::npos) << s95;
  EXPECT_NE(s95.find("/docs/book.pdf"), std::string::npos) << s95;
  // A page's picture that cannot be written: the file, the page, the picture and the system's
  // reason; when pages before it stay, the word that the import is incomplete and the last page.
  for (int i : {96, 97}) {
    const std::string s =
        FormatText(table[static_cast<size_t>(i)],
                   {std::string("/docs/book.pdf"), std::int64_t{19}, std::string("/work/.import/19.jpg"),
                    std::string("No space left on device"), std::int64_t{18}});
    EXPECT_EQ(s.find('%'), std::string::npos) << s;
    for (const char* part : {"/docs/book.pdf", "19", "/work/.import/19.jpg", "No space left on device"})
      EXPECT_NE(s.find(part), std::string::npos) << s;
    EXPECT_EQ(s.find("incomplete") != std::string::npos, i == 97) << s;
    EXPECT_EQ(s.find("1 to 18") != std::string::npos, i == 97) << s;
  }

  // The messages that name a folder, settings or a file name them.
  for (int i : {71, 72, 73, 85, 86}) {
    const std::string s = FormatText(table[static_cast<size_t>(i)], {std::string("/out/My Flash")});
    EXPECT_EQ(s.find('%'), std::string::npos) << s;
    EXPECT_NE(s.find("/out/My Flash"), std::string::npos) << s;
  }
}

TEST(EnglishLanguageFileTest, FontSectionKeepsTheDesktopFont) {
  const platform::IniFile ini = common::OpenLanguageFile(kEnglish);
  EXPECT_LE(ini.ReadInteger("Font", "Size", -1), 0);
  EXPECT_EQ(common::CharsetFromName(ini.ReadString("Font", "CharSet", "")), 1);
  EXPECT_EQ(ini.ReadInteger("Font", "BiDiMode", -1), 0);
}

}  // namespace
