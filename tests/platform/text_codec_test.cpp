/*
 * Tests two text helpers. IsValidUtf8 is checked against well-formed text and the kinds of
 * malformed UTF-8 named beside each case. ConvertToUtf8 turns bytes in a named code page into
 * UTF-8 and gives no value when the bytes do not fit or the encoding name is unknown; empty input
 * gives an empty string.
 */
#include "platform/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodecTest, Utf8Validation) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain ascii", true},
      {"\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80", true},  // ü € emoji
      {"\xFC", false},                                 // Latin-1 ü
      {"\xC3", false},                                 // cut short
      {"\xC0\xAF", false},                             // overlong "/"
      {"\xED\xA0\x80", false},                         // surrogate
      {"\xF4\x90\x80\x80", false},                     // past U+10FFFF
  };
  // The bytes are streamed on failure so that the failing case can be identified.
  for (const Case& c : cases) EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(TextCodecTest, ConvertsCodePagesAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(platform::ConvertToUtf8("\xCF\xF0\xE8\xE2\xE5\xF2", "CP1251"), "Привет");
  EXPECT_EQ(platform::ConvertToUtf8("\x82\xA0", "CP932"), "あ");
  EXPECT_EQ(platform::ConvertToUtf8("", "CP1252"), "");
  EXPECT_FALSE(platform::ConvertToUtf8("\x81", "CP1252").has_value());
  EXPECT_FALSE(platform::ConvertToUtf8("x", "NO-SUCH-ENCODING").has_value());
}

}  // namespace
