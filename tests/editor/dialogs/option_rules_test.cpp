/*
 * Table tests for the option dialog's pure rules: e-mail addresses and their characters, part
 * lengths, website schemes, logo and photo scaling, and which layout sample goes with the three
 * display flags. Each case prints its input when it fails, so a broken row can be found in the
 * output.
 */
#include "editor/dialogs/option_rules.h"

#include <gtest/gtest.h>

namespace {

// The cases call for exactly one "@", a non-empty local part and domain, no dot at either end of a
// part or doubled, at least one dot in the domain, a top-level domain of two or more non-digit
// characters, and domain labels without underscores or an edge hyphen.
TEST(OptionRulesTest, EmailAddresses) {
  struct Case {
    const char* address;
    bool valid;
  };
  for (const Case& c : {
           Case{"anna@example.com", true},
           Case{"first.last_1-x@mail.example.org", true},
           Case{"a@bb.com", true},
           Case{"a@bbb.co.uk", true},
           Case{"name@example.de", true},  // a country domain right after the first dot
           Case{"a@b.co", true},
           Case{"anna@mail.example.de", true},
           Case{"anna+news@example.com", true},
           Case{"o'brien@example.ie", true},
           Case{"x!#$%&*/=?^_`{|}~-y@example.com", true},
           Case{"ANNA@EXAMPLE.COM", true},
           Case{"anna@my-host.example.com", true},
           Case{"j\u00f6rg@m\u00fcller.de", true},  // letters of any script
           Case{"anna.example.com", false},         // no "@"
           Case{"@example.com", false},
           Case{"anna@", false},
           Case{"anna..b@example.com", false},
           Case{".anna@example.com", false},
           Case{"anna.@example.com", false},
           Case{"anna@example..com", false},
           Case{"anna@.example.com", false},
           Case{"anna@example.com.", false},
           Case{"a@.com", false},
           Case{"a@abcd", false},         // no dot
           Case{"a@b.c", false},          // a one-letter top-level domain
           Case{"a@example.123", false},  // nor one of digits
           Case{"a@-example.com", false},
           Case{"a@example-.com", false},
           Case{"a@exa_mple.com", false},
           Case{"a@b@example.com", false},  // a second "@"
           Case{"anna smith@example.com", false},
           Case{"anna@example.com ", false},
           Case{" anna@example.com", false},
           Case{"anna,b@example.com", false},
           Case{"anna(b)@example.com", false},
           Case{"\"anna\"@example.com", false},
           Case{"", false},
       })
    EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

// The character test that IsValidEmail asks of each part of an address.
TEST(OptionRulesTest, EmailCharacters) {
  // Empty text passes here, so an empty part has to be refused by IsValidEmail itself, as it is
  // for "@example.com" and "anna@". The "@" fails here, which is why the test is asked of each
  // part separately.
  struct Case {
    const char* text;
    bool valid;
  };
  for (const Case& c : {
           Case{"", true},
           Case{"anna", true},
           Case{"first.last_1-x", true},
           Case{"example.co.uk", true},
           Case{"anna+news", true},
           Case{"o'brien", true},
           Case{"x!#$%&*/=?^_`{|}~-y", true},
           Case{"j\u00f6rg", true},
           Case{"anna smith", false},
           Case{"a@b", false},
           Case{"anna,b", false},
           Case{"anna(b)", false},
           Case{"\"anna\"", false},
           Case{"a\tb", false},
           Case{"a;b", false},
           Case{"a<b>", false},
           Case{"a\\b", false},
       })
    EXPECT_EQ(IsValidEmailChars(QString::fromUtf8(c.text)), c.valid) << c.text;
}

// The local part may be 64 characters and a domain label 63; one more character in either is
// refused.
TEST(OptionRulesTest, EmailPartsAtTheirLimits) {
  const QString local64(64, QLatin1Char('a'));
  const QString label63(63, QLatin1Char('b'));
  EXPECT_TRUE(IsValidEmail(local64 + "@example.com"));
  EXPECT_FALSE(IsValidEmail(local64 + "a@example.com"));
  EXPECT_TRUE(IsValidEmail("a@" + label63 + ".com"));
  EXPECT_FALSE(IsValidEmail("a@" + label63 + "b.com"));
}

TEST(OptionRulesTest, WebSites) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  for (const Case& c : {
           Case{"www.example.com", "http://www.example.com"},
           Case{"http://example.com", "http://example.com"},
           Case{"HTTP://Example.com", "HTTP://Example.com"},
           Case{"  http:\\\\example.com", "  http:\\\\example.com"},
           Case{"https://example.com/a", "https://example.com/a"},
           Case{"HTTPS://example.com", "HTTPS://example.com"},
           Case{"", ""},
           Case{"   ", ""},
           Case{"ftp://example.com", "http://ftp://example.com"},
       })
    EXPECT_EQ(WebSiteWithScheme(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

// The cases fit this rule: the logo's longer side is capped at 300 when it is the width (ties
// count as width) and at 200 when it is the height, the photo's at 300 either way, and neither is
// ever enlarged. So 300 x 600 gives a 100 x 200 logo but a 150 x 300 photo, while 250 x 240 keeps
// its size even though it is over 200 high. A side that would drop below 1 stays 1.
TEST(OptionRulesTest, LogoAndPhotoSizes) {
  struct Case {
    QSize picture, logo, photo;
  };
  for (const Case& c : {
           Case{{600, 300}, {300, 150}, {300, 150}}, Case{{300, 600}, {100, 200}, {150, 300}},
           Case{{250, 240}, {250, 240}, {250, 240}}, Case{{1000, 1000}, {300, 300}, {300, 300}},
           Case{{1000, 1}, {300, 1}, {300, 1}},  // never scaled to nothing
           Case{{1, 1000}, {1, 200}, {1, 300}}, Case{{150, 200}, {150, 200}, {150, 200}},
           Case{{299, 49}, {299, 49}, {299, 49}},  // the default logo keeps its size
           Case{{301, 301}, {300, 300}, {300, 300}}, Case{{700, 350}, {300, 150}, {300, 150}},
           Case{{599, 2}, {300, 1}, {300, 1}},        // 1.0016...
           Case{{200, 201}, {199, 200}, {200, 201}},  // 199.004...
       }) {
    EXPECT_EQ(LogoSize(c.picture), c.logo) << c.picture.width() << " x " << c.picture.height();
    EXPECT_EQ(PhotoSize(c.picture), c.photo) << c.picture.width() << " x " << c.picture.height();
  }
}

// Each of the eight flag combinations has its own sample: all on gives 1, all off gives 2.
TEST(OptionRulesTest, TemplatePictures) {
  struct Case {
    bool logo, author, slides;
    int number;
  };
  for (const Case& c : {Case{true, true, true, 1}, Case{false, false, false, 2}, Case{false, true, true, 3},
                        Case{true, false, true, 4}, Case{true, true, false, 5}, Case{false, false, true, 6},
                        Case{false, true, false, 7}, Case{true, false, false, 8}})
    EXPECT_EQ(TemplatePictureName(c.logo, c.author, c.slides),
              QStringLiteral("Templates/template%1.jpg").arg(c.number));
}

}  // namespace
