#include "editor/publish/template_engine.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <stdexcept>

#include <gtest/gtest.h>

#include "icon_fixture.h"

namespace {

struct TemplateCase {
  const char* what;
  QByteArray text;
  QByteArray rendered;
};

void PrintTo(const TemplateCase& value, std::ostream* out) { *out << value.what; }

class TemplateRendering : public testing::TestWithParam<TemplateCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateRendering,
    testing::Values(
        TemplateCase{"plain", "<title>${index.title}</title>", "<title>" + kTitle + "</title>"},
        TemplateCase{"blanks_around_key", "<b>${  index.title\t}</b>", "<b>" + kTitle + "</b>"},
        TemplateCase{"capitals", "${INDEX.Title}", kTitle},
        TemplateCase{"control_characters_around_key", QByteArray("${\x01index.title\x1f}"), kTitle},
        TemplateCase{"every_occurrence", "${index.title}|${index.title}", kTitle + "|" + kTitle},
        TemplateCase{"empty_key_stays", "a${}b${   }c", "a${}b${   }c"},
        TemplateCase{"line_break_inside", "${index.\ntitle} x}", "${index.\ntitle} x}"},
        TemplateCase{"carriage_return_inside", "${index.title\r\n}", "${index.title\r\n}"},
        TemplateCase{"crlf_lines_kept", "<html>\r\n<title>${index.title}</title>\r\n</html>\r\n",
                     "<html>\r\n<title>" + kTitle + "</title>\r\n</html>\r\n"},
        TemplateCase{"second_start_restarts", "${a ${index.title}!", "${a " + kTitle + "!"},
        TemplateCase{"first_brace_ends", "${index.title}}", kTitle + "}"},
        TemplateCase{"dollar_without_brace", "$index.title} costs $5", "$index.title} costs $5"},
        TemplateCase{"dollar_inside_key", "${x$y}", "XY"},
        TemplateCase{"dollar_last", "price$", "price$"},
        TemplateCase{"start_delimiter_last", "end${", "end${"},
        TemplateCase{"missing_key_is_empty", "[${nothing}]", "[]"},
        TemplateCase{"nul_bytes_are_text", QByteArray("a\0${index.title}\0b", 18), QByteArray("a\0", 2) + kTitle + QByteArray("\0b", 2)},
        TemplateCase{"no_placeholders", "just text", "just text"},
        TemplateCase{"empty", "", ""}));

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

TEST(TemplateKeys, AMissingTemplateIsAnError) {
  QTemporaryDir dir;
  TTemplate page;
  EXPECT_THROW(page.LoadTemplate(dir.filePath("missing.html")), std::runtime_error);
  EXPECT_EQ(page.Render(), "");
}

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

}  // namespace
