/*
 * Table-driven tests for the option rules: checks on e-mail addresses and their characters, adding
 * a scheme to web sites, scaling logo and photo pictures, and choosing a template picture from
 * three switches.
 */
#include "editor/option_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(OptionRulesTest, EmailAddresses)
{
    struct Case {
        const char* address;
        bool valid;
    };
    for (const Case& c : {
             // Valid addresses use only letters, digits, dots, underscores and hyphens around a
             // single @, with no doubled dots. The domain needs a dot with at least three
             // characters after the first one.
             Case{"anna@example.com", true},
             Case{"first.last_1-x@mail.example.org", true},
             Case{"a@bb.com", true},
             Case{"a@bbb.co.uk", true},        // three characters after the first dot; later labels may be short
             Case{"a@.com", true},             // a domain may start with its dot
             Case{"anna.example.com", false},  // no "@"
             Case{"anna..b@example.com", false},
             Case{"anna@example..com", false},
             Case{"@example.com", false},
             Case{"a@b.c", false},             // domain shorter than four characters
             Case{"a@abc", false},
             Case{"a@abcd", false},            // no dot
             Case{"a@example.de", false},      // two characters after the first dot
             Case{"a@b.co", false},
             Case{"a@examp.l", false},
             Case{"a@b@example.com", false},   // a second "@"
             Case{"anna smith@example.com", false},
             Case{"anna+news@example.com", false},
             Case{"j\u00f6rg@example.com", false},
             Case{"anna@example.com ", false},
         })
        EXPECT_EQ(IsValidEmail(QString::fromUtf8(c.address)), c.valid) << c.address;
}

TEST(OptionRulesTest, EmailCharacters)
{
    // An empty text counts as having valid characters.
    EXPECT_TRUE(IsValidEmailChars(QString()));
    EXPECT_TRUE(IsValidEmailChars(QStringLiteral("Az09-._")));
    for (const char* text : {"a b", "a+b", "a@b", "a,b", "\u00e9"})
        EXPECT_FALSE(IsValidEmailChars(QString::fromUtf8(text))) << text;
}

TEST(OptionRulesTest, WebSites)
{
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

TEST(OptionRulesTest, LogoAndPhotoSizes)
{
    struct Case {
        QSize picture, logo, photo;
    };
    for (const Case& c : {
             // In these cases, pictures that are wider than high, or square, are capped at 300
             // wide for both sizes. A taller picture's logo is capped at 200 high and its photo at
             // 300, keeping the aspect: 300 x 600 gives 100 x 200 and 150 x 300.
             Case{{600, 300}, {300, 150}, {300, 150}},
             Case{{300, 600}, {100, 200}, {150, 300}},
             Case{{250, 240}, {250, 240}, {250, 240}},
             Case{{1000, 1000}, {300, 300}, {300, 300}},
             Case{{1000, 1}, {300, 1}, {300, 1}},       // never scaled to nothing
             Case{{1, 1000}, {1, 200}, {1, 300}},
             Case{{150, 200}, {150, 200}, {150, 200}},
             Case{{299, 49}, {299, 49}, {299, 49}},     // the default logo keeps its size
             Case{{301, 301}, {300, 300}, {300, 300}},
             Case{{700, 350}, {300, 150}, {300, 150}},
             Case{{599, 2}, {300, 1}, {300, 1}},        // 1.0016...
             Case{{200, 201}, {199, 200}, {200, 201}},  // 199.004...
         }) {
        // Scaled sides become whole pixels and never drop below 1: 1 * 300 / 1000 = 0.3 still
        // gives 1.
        EXPECT_EQ(LogoSize(c.picture), c.logo) << c.picture.width() << " x " << c.picture.height();
        EXPECT_EQ(PhotoSize(c.picture), c.photo) << c.picture.width() << " x " << c.picture.height();
    }
}

TEST(OptionRulesTest, TemplatePictures)
{
    struct Case {
        bool logo, author, slides;
        int number;
    };
    // All eight combinations of the three switches appear, each with its own picture number from 1
    // to 8.
    for (const Case& c : {Case{true, true, true, 1}, Case{false, false, false, 2}, Case{false, true, true, 3},
                          Case{true, false, true, 4}, Case{true, true, false, 5}, Case{false, false, true, 6},
                          Case{false, true, false, 7}, Case{true, false, false, 8}})
        EXPECT_EQ(TemplatePictureName(c.logo, c.author, c.slides),
                  QStringLiteral("Templates/template%1.jpg").arg(c.number));
}

}  // namespace
