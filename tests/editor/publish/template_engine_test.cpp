/*
 * Tests TTemplate, which loads a template file, finds its "${key}" placeholders and renders it
 * with the values given to SetValue, escaping each value for the place where it stands. The
 * parameterized cases fix the placeholder grammar: blanks and control characters around a key are
 * trimmed, keys match without regard to ASCII case, a line break or carriage return inside leaves
 * the text as it is, a second "${" starts over, the first "}" ends the key, and a key with no
 * value renders empty. Other tests check the positions ParseStream records, that a new load drops
 * the old keys, that a missing file throws, and the escape chosen for markup or script.
 */
#include "editor/publish/template_engine.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <stdexcept>

#include <gtest/gtest.h>

#include "icon_fixture.h"

namespace {

// One row of the rendering table: what names the case in failure output, text is the template
// file's bytes, and rendered is what Render must return after the two SetValue calls in the test.
struct TemplateCase {
  const char* what;
  QByteArray text;
  QByteArray rendered;
};

// gtest prints a parameter through this overload, so a failing case shows its name instead of raw
// template bytes.
void PrintTo(const TemplateCase& value, std::ostream* out) { *out << value.what; }

class TemplateRendering : public testing::TestWithParam<TemplateCase> {};

// Each case goes through a real file and LoadTemplate. The "index.title" value carries markup
// characters to show escaping; "x$y" shows that a "$" without a following "{" can be part of a
// key.
TEST_P(TemplateRendering, ReplacesOnlyWholePlaceholders) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Presenter.html"));
  WriteFileBytes(path, GetParam().text);
  TTemplate page;
  page.LoadTemplate(path);
  page.SetValue("index.title", "My <Book> & more");
  page.SetValue("x$y", "XY");
  EXPECT_EQ(page.Render(), GetParam().rendered);
}

const QByteArray kTitle = "My <Book> & more";
// The title as the page's markup carries it.
const QByteArray kShown = "My &lt;Book&gt; &amp; more";

// Notable rows: in "second_start_restarts" the text "${a " stays as text once a new "${" begins;
// in "first_brace_ends" the trailing "}" is kept as text; the NUL case gives an explicit length of
// 18 so the NUL bytes are part of the template and pass through.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRendering,
    testing::Values(TemplateCase{"plain", "<title>${index.title}</title>", "<title>" + kShown + "</title>"},
                    TemplateCase{"blanks_around_key", "<b>${  index.title\t}</b>", "<b>" + kShown + "</b>"},
                    TemplateCase{"capitals", "${INDEX.Title}", kShown},
                    TemplateCase{"control_characters_around_key", QByteArray("${\x01index.title\x1f}"), kShown},
                    TemplateCase{"every_occurrence", "${index.title}|${index.title}", kShown + "|" + kShown},
                    TemplateCase{"empty_key_stays", "a${}b${   }c", "a${}b${   }c"},
                    TemplateCase{"line_break_inside", "${index.\ntitle} x}", "${index.\ntitle} x}"},
                    TemplateCase{"carriage_return_inside", "${index.title\r\n}", "${index.title\r\n}"},
                    TemplateCase{"crlf_lines_kept", "<html>\r\n<title>${index.title}</title>\r\n</html>\r\n",
                                 "<html>\r\n<title>" + kShown + "</title>\r\n</html>\r\n"},
                    TemplateCase{"second_start_restarts", "${a ${index.title}!", "${a " + kShown + "!"},
                    TemplateCase{"first_brace_ends", "${index.title}}", kShown + "}"},
                    TemplateCase{"dollar_without_brace", "$index.title} costs $5", "$index.title} costs $5"},
                    TemplateCase{"dollar_inside_key", "${x$y}", "XY"}, TemplateCase{"dollar_last", "price$", "price$"},
                    TemplateCase{"start_delimiter_last", "end${", "end${"},
                    TemplateCase{"missing_key_is_empty", "[${nothing}]", "[]"},
                    TemplateCase{"nul_bytes_are_text", QByteArray("a\0${index.title}\0b", 18),
                                 QByteArray("a\0", 2) + kShown + QByteArray("\0b", 2)},
                    TemplateCase{"no_placeholders", "just text", "just text"}, TemplateCase{"empty", "", ""}));

// StartPos is the byte index of "$" and EndPos that of the closing "}": in "ab${ key }c${x}", "$"
// is at 2 and "}" at 9, then "$" at 11 and "}" at 14. Key holds the trimmed name.
TEST(TemplateKeys, RecordPositionsOfDollarAndBrace) {
  QBuffer buffer;
  buffer.setData("ab${ key }c${x}");
  buffer.open(QIODevice::ReadOnly);
  TTemplate page;
  page.ParseStream(buffer);
  ASSERT_EQ(page.Keys().size(), 2u);
  EXPECT_EQ(page.Keys()[0].Key, "key");
  EXPECT_EQ(page.Keys()[0].StartPos, 2);
  EXPECT_EQ(page.Keys()[0].EndPos, 9);
  EXPECT_EQ(page.Keys()[1].StartPos, 11);
  EXPECT_EQ(page.Keys()[1].EndPos, 14);
}

// After the second load only "three" is listed and Render uses only b.html's text, so nothing of
// a.html survives.
TEST(TemplateKeys, ALoadDropsTheKeysOfTheLastOne) {
  QTemporaryDir dir;
  WriteFileBytes(dir.filePath("a.html"), "${one}${two}");
  WriteFileBytes(dir.filePath("b.html"), "<${three}>");
  TTemplate page;
  page.LoadTemplate(dir.filePath("a.html"));
  page.LoadTemplate(dir.filePath("b.html"));
  page.SetValue("three", "3");
  ASSERT_EQ(page.Keys().size(), 1u);
  EXPECT_EQ(page.Render(), "<3>");
}

// A failed load throws std::runtime_error, and Render on the never-loaded template gives an empty
// array.
TEST(TemplateKeys, AMissingTemplateIsAnError) {
  QTemporaryDir dir;
  TTemplate page;
  EXPECT_THROW(page.LoadTemplate(dir.filePath("missing.html")), std::runtime_error);
  EXPECT_EQ(page.Render(), "");
}

// A key that differs only in ASCII case overwrites the earlier value. The two multibyte keys stay
// distinct, so the lookup gives an empty value; ClearValues removes every value.
TEST(TemplateValues, KeysIgnoreAsciiCaseOnlyAndSettingAgainReplaces) {
  TStrKeyAndValue values;
  values.SetValue("Index.Title", "one");
  values.SetValue("INDEX.TITLE", "two");
  EXPECT_EQ(values.GetValue("index.title"), "two");
  values.SetValue("\xc3\x84", "umlaut");  // non-ASCII letters are not case-folded
  EXPECT_EQ(values.GetValue("\xc3\xa4"), "");
  values.ClearValues();
  EXPECT_EQ(values.GetValue("index.title"), "");
}

// Texts typed in the Publish dialog are text wherever the template puts them: escaped for
// markup in element text and attributes, for a quoted string inside a script; plain titles
// come out as typed.
TEST(TemplateValues, TitlesNeverBecomeMarkupOrScript) {
  // Each row holds one title and what it must become in element text, in an attribute value and
  // inside a double-quoted script string.
  struct Case {
    const char* title;
    const char* inTitle;
    const char* inAttribute;
    const char* inScript;
  };
  const Case cases[] = {
      {"My Book 2024", "My Book 2024", "My Book 2024", "My Book 2024"},
      {"Caf\xc3\xa9 \xe2\x82\xac"
       "5",
       "Caf\xc3\xa9 \xe2\x82\xac"
       "5",
       "Caf\xc3\xa9 \xe2\x82\xac"
       "5",
       "Caf\xc3\xa9 \xe2\x82\xac"
       "5"},
      {"Q&A </title><script>alert(1)</script>", "Q&amp;A &lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;",
       "Q&amp;A &lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;",
       "Q\\u0026A \\u003c/title\\u003e\\u003cscript\\u003ealert(1)\\u003c/script\\u003e"},
      {"\" onload=\"alert(2)", "&quot; onload=&quot;alert(2)", "&quot; onload=&quot;alert(2)",
       "\\u0022 onload=\\u0022alert(2)"},
      {"it's", "it&#39;s", "it&#39;s", "it\\u0027s"},
      {"a\\b\nc", "a\\b\nc", "a\\b\nc", "a\\u005cb\\u000ac"},
      {"x\xe2\x80\xa8y", "x\xe2\x80\xa8y", "x\xe2\x80\xa8y", "x\\u2028y"},
      {"<!--", "&lt;!--", "&lt;!--", "\\u003c!--"},
      {"${index.title}", "${index.title}", "${index.title}", "\\u0024{index.title}"},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Presenter.html"));
  // The template uses CRLF line ends and upper-case SCRIPT tags; the h1 after the script element
  // is escaped for markup again, so the script context ends at its closing tag.
  WriteFileBytes(path,
                 "<html><head><title>${index.title}</title>\r\n"
                 "<meta name=\"description\" content=\"${index.title}\">\r\n"
                 "<SCRIPT>var title = \"${index.title}\";</SCRIPT>\r\n"
                 "</head><body><h1>${index.title}</h1></body></html>\r\n");
  // A fresh TTemplate for each case keeps one case's value out of the next.
  for (const Case& c : cases) {
    TTemplate page;
    page.LoadTemplate(path);
    page.SetValue("index.title", c.title);
    const QByteArray expected = QByteArray("<html><head><title>") + c.inTitle + "</title>\r\n" +
                                "<meta name=\"description\" content=\"" + c.inAttribute + "\">\r\n" +
                                "<SCRIPT>var title = \"" + c.inScript + "\";</SCRIPT>\r\n" + "</head><body><h1>" +
                                c.inTitle + "</h1></body></html>\r\n";
    EXPECT_EQ(page.Render(), expected) << c.title;
  }
}

// Where a placeholder stands decides its escape, as the browser's parser reads the page: in
// a script element (a quoted string or a template literal, where "${" would run) and in an
// event-handler attribute, quoted or not, the value is escaped for the script, which the
// parser's undoing of markup escapes leaves whole; everywhere else, attribute names that
// only contain "on", text that only looks like a tag, comments and elements after a script
// included, it is escaped for markup.
TEST(TemplateValues, EachPlaceGetsTheEscapeOfWhatReadsIt) {
  const QByteArray value = "a'\"`${b}<&";
  const QByteArray forScript = "a\\u0027\\u0022\\u0060\\u0024{b}\\u003c\\u0026";
  const QByteArray forMarkup = "a&#39;&quot;`${b}&lt;&amp;";
  struct Case {
    QByteArray before;  // the template up to the placeholder
    QByteArray after;
    bool script;  // escaped for a script, else for markup
  };
  // Script rows: handler attributes in any case, with spaces around "=", unquoted, inside SVG, a
  // template literal, and a script whose string holds "</p>". Markup rows: a placeholder before a
  // handler, a data- attribute, "onload=" inside a value or in text, a comment, and elements after
  // a closed script, even one closed by "</Script >".
  const Case cases[] = {
      {"<body onload=\"f('", "')\">", true},
      {"<body ONLOAD = 'f(\"", "\")'>", true},
      {"<a href=\"#\" onclick=f(", ")>", true},
      {"<svg><rect onmouseover=\"t = `", "`\"/></svg>", true},
      {"<script>var t = `", "`;</script>", true},
      {"<script type=\"module\">var s = \"</p>\"; var t = \"", "\";</script>", true},
      {"<img alt=\"", "\" onerror=\"f()\">", false},
      {"<div data-onload=\"", "\">", false},
      {"<div title=\"onload='", "'\">", false},
      {"<p>onclick=\"", "\"</p>", false},
      {"<!-- <a onclick=\" -->", "", false},
      {"<script>f();</script><p title=\"", "\">", false},
      {"<SCRIPT>f();</Script ><b onclick=\"g()\">", "</b>", false},
  };
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Presenter.html"));
  // The same path is rewritten for each case and loaded by a new TTemplate.
  for (const Case& c : cases) {
    WriteFileBytes(path, c.before + "${index.title}" + c.after);
    TTemplate page;
    page.LoadTemplate(path);
    page.SetValue("index.title", value);
    // Only the placeholder may change; every other byte of the template must come out as written.
    EXPECT_EQ(page.Render(), c.before + (c.script ? forScript : forMarkup) + c.after) << c.before.constData();
  }
}

}  // namespace
