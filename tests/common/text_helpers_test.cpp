/*
 * Table tests for SplitQuoted, plus direct checks of LowerTrim, RemoveTrailingChar and
 * ExpandLineBreaks.
 */
#include "common/text_helpers.h"

#include <gtest/gtest.h>

namespace {

using Fields = std::vector<std::string>;

TEST(SplitQuotedTest, Table) {
  struct Case {
    const char* text;
    const char* delimiter;
    char escape;
    Fields expected;
  };
  // Quotes protect delimiters and are dropped. The escape character makes the next character
  // literal, and a lone trailing escape vanishes. A '\0' escape turns escaping off, so backslashes
  // stay. "a|||b" split on "||" gives "a" and "|b" because the first two bars form the delimiter.
  const Case cases[] = {
      {"a||b||", "||", '\\', {"a", "b", ""}},
      {"\"x||y\"||z", "||", '\\', {"x||y", "z"}},
      {"a\\||b", "||", '\\', {"a||b"}},
      {"a\\|b", "|", '\\', {"a|b"}},
      {"ab\\", "|", '\\', {"ab"}},
      {"", "|", '\\', {""}},
      {"btnOK.Caption", ".", '\\', {"btnOK", "Caption"}},
      {"btnOK.Font.Size", ".", '\\', {"btnOK", "Font", "Size"}},
      {".Caption", ".", '\\', {"", "Caption"}},
      {"a\\\\|b", "|", '\\', {"a\\", "b"}},
      {"say \\\"hi\\\"|x", "|", '\\', {"say \"hi\"", "x"}},
      {"c:\\pic\\1.jpg|120|90", "|", '\0', {"c:\\pic\\1.jpg", "120", "90"}},  // nothing escapes
      {"a|||b", "||", '\\', {"a", "|b"}},
      {"\"open|x", "|", '\\', {"open|x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(common::SplitQuoted(c.text, c.delimiter, c.escape), c.expected);
  }
}

TEST(TextHelpersTest, LowerTrimAndRemoveTrailingChar) {
  EXPECT_EQ(common::LowerTrim("  .JPG\t\r\n"), ".jpg");
  EXPECT_EQ(common::LowerTrim("ÄBC"), "Äbc");  // only A-Z change
  EXPECT_EQ(common::RemoveTrailingChar("a|b|", '|'), "a|b");
  EXPECT_EQ(common::RemoveTrailingChar("a|b", '|'), "a|b");
  EXPECT_EQ(common::RemoveTrailingChar("", '|'), "");
  // Each "||" becomes a line break. In "|||" the first pair is taken, so one literal bar remains.
  EXPECT_EQ(common::ExpandLineBreaks("a||b|||c|"), "a\nb\n|c|");
}

}  // namespace
