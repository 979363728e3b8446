/*
 * Tests TPDFStructure::ParseText, which reads one object from text or returns nullptr when none
 * can be read, together with ToText, which writes an object back in a normalised form. The
 * parameterised cases fix the token rules one input at a time. The named tests cover a
 * dictionary's structure and end position, recovery from malformed dictionaries, the depth and
 * object limits set through TPDFLimits and TPDFBudget, key lookups in large dictionaries, and the
 * helpers that decode hexadecimal and literal strings.
 */
#include "pdfreader/pdf_structure.h"

#include <gtest/gtest.h>

namespace pdfreader {
namespace {

// Each case parses one text and compares the written-back object (or "none").
struct ParseCase {
  std::string text;
  std::string written;
  // Prints only the expected text's length, which keeps raw bytes such as 0xff out of gtest's
  // output. The input text is reported by the test's own message.
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.written.size(); }
};

// A null result becomes "none", so a failed parse still compares as a string.
std::string Written(TPDFStructure& store, std::string_view text) {
  const TPDFObject* object = store.ParseText(text);
  return object != nullptr ? object->ToText() : "none";
}

class ParseTextCases : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTextCases, ReadsOneObject) {
  TPDFStructure store;
  EXPECT_EQ(Written(store, GetParam().text), GetParam().written) << GetParam().text;
}

// Worked rules: a number too large for an int, or a bare "-", reads as 0. A reference needs
// integers and R, so "12 0" gives 12, "1.0 0 R" gives 1, and "7 2.9 R" truncates to generation 2.
// An octal escape takes at most three digits: "\0053" is byte 5 then '3', and "\777" (511) keeps
// its low byte, 0xff. An odd hex digit is padded with 0, so "<7>" gives <70>. An incomplete name
// escape keeps '#', written back as #23.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseTextCases,
    testing::Values(
        // numbers and references
        ParseCase{"1.5", "1.5"}, ParseCase{"-.25", "-0.25"}, ParseCase{"4.", "4"}, ParseCase{"+5", "none"},
        ParseCase{"12abc", "12"}, ParseCase{"1.2.3", "1.2"}, ParseCase{"99999999999", "0"}, ParseCase{"-", "0"},
        ParseCase{"12 0 R", "12 0 R"}, ParseCase{"12 0R", "12 0 R"}, ParseCase{"12 0 Rx", "12 0 R"},
        ParseCase{"12 0", "12"}, ParseCase{"1.0 0 R", "1"}, ParseCase{"7 2.9 R", "7 2 R"}, ParseCase{"5 R", "5"},
        // arrays
        ParseCase{"[1 2 3]", "[ 1 2 3 ]"}, ParseCase{"[1 0 R]", "[ 1 0 R ]"}, ParseCase{"[1 0 obj]", "[ 1 0 ]"},
        ParseCase{"[]", "[ ]"}, ParseCase{"[", "none"}, ParseCase{"[1 % note ] here\n2]", "[ 1 2 ]"},
        ParseCase{"[1 2", "[ 1 2 ]"}, ParseCase{"[(a)(b)]", "[ (a) (b) ]"},
        // keywords
        ParseCase{"true", "true"}, ParseCase{"true]", "true"}, ParseCase{"truex", "none"}, ParseCase{"True", "none"},
        ParseCase{"false ", "false"}, ParseCase{"null", "null"}, ParseCase{"nullx", "none"}, ParseCase{"obj", "none"},
        ParseCase{"", "none"}, ParseCase{"   ", "none"}, ParseCase{"% only a comment", "none"}, ParseCase{"}", "none"},
        // literal strings
        ParseCase{"(a(b)c)", "(a\\(b\\)c)"}, ParseCase{"(\\101)", "(A)"}, ParseCase{"(\\8)", "(8)"},
        ParseCase{"(a\\\nb)", "(ab)"}, ParseCase{"(a\\\r\nb)", "(ab)"}, ParseCase{"(a\rb)", "(a\\nb)"},
        ParseCase{"(a\r\nb)", "(a\\nb)"}, ParseCase{"(\\n\\t\\(\\))", "(\\n\\t\\(\\))"},
        ParseCase{"(\\0053)",
                  "(\x05"
                  "3)"},
        ParseCase{"(\\777)", "(\xff)"}, ParseCase{"(100%)", "(100%)"}, ParseCase{"(unterminated", "none"},
        ParseCase{"(a\\)", "(a\\\\)"},
        // hexadecimal strings
        ParseCase{"<48 65 6C 6C 6F>", "<48656C6C6F>"}, ParseCase{"<7>", "<70>"}, ParseCase{"<4g8\n>", "<48>"},
        ParseCase{"<41", "<40>"}, ParseCase{"<>", "none"},
        // names
        ParseCase{"/A#42C", "/ABC"}, ParseCase{"/A#4", "/A#234"}, ParseCase{"/", "/"}, ParseCase{"/Type/Page", "/Type"},
        ParseCase{"/A#2F", "/A#2F"}));

TEST(ParseText, ReadsAPageDictionary) {
  TPDFStructure store;
  const std::string text = "<</Type/Page/Kids[3 0 R 4 0 R]/Count 2>>";
  auto* dict = As<TPDFDictionary>(store.ParseText(text));
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(dict->GetTypeName(), "Page");
  auto* kids = As<TPDFArray>(dict->GetItem("Kids", false));
  ASSERT_NE(kids, nullptr);
  ASSERT_EQ(kids->ItemCount(), 2);
  EXPECT_NE(As<TPDFIndRef>(kids->ItemAt(1)), nullptr);
  EXPECT_EQ(dict->GetInteger("Count", 0), 2);
  // The text is 40 characters long and the dictionary ends it, so EndPos is expected at 41.
  EXPECT_EQ(dict->EndPos, static_cast<std::int32_t>(text.size()) + 1);
}

TEST(ParseText, RepeatedKeyReplacesInPlace) {
  TPDFStructure store;
  auto* dict = As<TPDFDictionary>(store.ParseText("<</A 1 /B 2 /A 3>>"));
  ASSERT_NE(dict, nullptr);
  // The later /A 3 overwrites the value in the first /A's place, so the keys keep the order A, B.
  EXPECT_EQ(dict->ToText(), "<<\n/A 3\n/B 2\n>>\n");
}

// Dictionaries whose tokens cannot be read must still end, keeping what came before.
TEST(ParseText, MalformedDictionariesEnd) {
  // A value with no key before it, as "2 3" here, is dropped and reading goes on. Open
  // dictionaries nested inside one another are each closed, from the innermost out.
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"<</A 1 obj /B 2>>", "<<\n/A 1\n>>\n"},
      {"<</A 1 /B obj>>", "<<\n/A 1\n>>\n"},
      {"<</A 1 } /B 2>>", "<<\n/A 1\n>>\n"},
      {"<</A 1 /B (open", "<<\n/A 1\n>>\n"},
      {"<</A 1 /B 2", "<<\n/A 1\n/B 2\n>>\n"},
      {"<</A 1 2 3 /B 4>>", "<<\n/A 1\n/B 4\n>>\n"},
      {"<</A 1>", "<<\n/A 1\n>>\n"},
      {"<</A>>", "<<\n>>\n"},
      {"<<    ", "<<\n>>\n"},
      {"<</A <</B <</C", "<<\n/A <<\n/B <<\n>>\n>>\n>>\n"},
  };
  for (const auto& c : cases) {
    TPDFStructure store;
    EXPECT_EQ(Written(store, c.text), c.written) << c.text;
  }
}

TEST(ParseText, NestingBeyondTheLimitIsNone) {
  TPDFLimits limits;
  // A depth of 3 allows exactly three nested containers.
  limits.MaxDepth = 3;
  TPDFStructure store(std::make_shared<TPDFBudget>(limits));
  EXPECT_EQ(Written(store, "[[[1]]]"), "[ [ [ 1 ] ] ]");
  // The too-deep array is none, so the array around it ends there; its parent reads on.
  EXPECT_EQ(Written(store, "[[[[1]]] 2]"), "[ [ [ ] [ 1 ] ] ]");
  // The value of /C would be a fourth level, so /B comes out empty, and /E 2 does not appear in
  // the result.
  EXPECT_EQ(Written(store, "<</A<</B<</C<</D 1>>>>>>/E 2>>"), "<<\n/A <<\n/B <<\n>>\n>>\n>>\n");
  // Deep input stays cheap and bounded with the default limit.
  TPDFStructure deep;
  // 100000 levels lie far beyond the default depth. An object is still returned.
  const std::string text = std::string(100000, '[') + std::string(100000, ']');
  const TPDFObject* object = deep.ParseText(text);
  ASSERT_NE(object, nullptr);
  EXPECT_FALSE(object->ToText().empty());
}

TEST(ParseText, LargeDictionariesStayLinear) {
  // Each entry looks up its key among those before it; without an index this is quadratic.
  std::string text = "<<";
  const int keys = 50000;
  for (int i = 0; i < keys; ++i) text += " /k" + std::to_string(i) + " " + std::to_string(i);
  text += " /k7 -7 >>";
  TPDFStructure store;
  auto* dict = As<TPDFDictionary>(store.ParseText(text));
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(dict->EntryCount(), keys);
  EXPECT_EQ(dict->GetInteger("k49999", 0), 49999);
  EXPECT_EQ(dict->GetInteger("k7", 0), -7);
  // Entries keep insertion order. The repeated /k7 replaced its value in place, so it stays at
  // index 7.
  EXPECT_EQ(dict->EntryAt(7).Key->Text(), "k7");
  dict->RemoveKey("k0");
  // Removing k0 shifts every later index down by one.
  EXPECT_EQ(dict->IndexOfKey("k1"), 0);
  EXPECT_EQ(dict->IndexOfKey("k0"), -1);
  // Releasing what the dictionary still holds is cheap, too.
  dict->ClearEntries();
  EXPECT_EQ(dict->EntryCount(), 0);
}

TEST(ParseText, StopsAtTheObjectLimit) {
  TPDFLimits limits;
  limits.MaxObjects = 10;
  TPDFStructure store(std::make_shared<TPDFBudget>(limits));
  auto* array = As<TPDFArray>(store.ParseText("[1 2 3 4 5 6 7 8 9 10 11 12]"));
  ASSERT_NE(array, nullptr);
  // With a limit of 10 objects, only nine of the twelve numbers end up in the array.
  EXPECT_EQ(array->ItemCount(), 9);
}

TEST(ParseText, ByteDecoders) {
  TPDFStructure store;
  EXPECT_EQ(store.HexTextToBytes("<48 65 6c 6C 6F>"), "Hello");
  EXPECT_EQ(store.HexTextToBytes("<7>"), "p");
  EXPECT_EQ(store.HexTextToBytes("<ZZ41>"), std::string("\0A", 2));
  // Text that does not start with '<' decodes to nothing.
  EXPECT_EQ(store.HexTextToBytes("48>"), "");
  EXPECT_EQ(store.UnescapeLiteral("(a\\(b\\)\\101\\\nc)"), "a(b)Ac");
  // UnescapeLiteral keeps a bare carriage return, whereas ParseText wrote "(a\rb)" back with \n
  // above.
  EXPECT_EQ(store.UnescapeLiteral("(a\rb\\)"), "a\rb");
  EXPECT_EQ(store.UnescapeLiteral("(x\\"), "x");
  EXPECT_EQ(store.UnescapeLiteral("("), "");
}

}  // namespace
}  // namespace pdfreader
