#include "editor/book/user_config_rules.h"
#include "editor/book/xml_text.h"

#include <gtest/gtest.h>

using namespace user_config;

TEST(AttachmentPathname, FollowsTheLinkRule) {
  struct Case {
    const char* type;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"link", "catalogue/page1", "http://catalogue/page1"},
      {"link", "HTTP://Example.com/x", "HTTP://Example.com/x"},
      {"link", "  http:\\\\host\\doc", "  http:\\\\host\\doc"},  // kept with its blanks
      {"link", "https://secure.example/a", "https://secure.example/a"},
      {"link", " HTTPS://Secure.example", " HTTPS://Secure.example"},
      {"link", "www.example.com", "http://www.example.com"},
      {"link", "http:/example.com", "http://http:/example.com"},
      {"link", "mailto:someone@example.com", "http://mailto:someone@example.com"},
      {"link", "", "http://"},
      {"file", "/home/u/docs/report.pdf", "report.pdf"},
      {"file", "plain.txt", "plain.txt"},
      {"File", "/a/b.txt", "http:///a/b.txt"},  // only the exact lower-case type is a file
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AttachmentPathname(QString::fromUtf8(c.type), QString::fromUtf8(c.path)), QString::fromUtf8(c.expected))
        << c.type << " " << c.path;
  }
}

TEST(CaptionTitle, DropsFolderAndExtension) {
  EXPECT_EQ(CaptionTitle("/a/b.c.jpg"), "b.c");
  EXPECT_EQ(CaptionTitle("/a.b/c"), "c");
  EXPECT_EQ(CaptionTitle("/a/b."), "b");
  EXPECT_EQ(CaptionTitle("12"), "12");
  EXPECT_EQ(CaptionTitle(QString::fromUtf8("Überblick.jpg")), QString::fromUtf8("Überblick"));
}

TEST(EscapeLessThan, ReplacesOnlyLessThan) {
  EXPECT_EQ(EscapeLessThan("a < b & c > d <<"), "a &lt; b & c > d &lt;&lt;");
  EXPECT_EQ(EscapeLessThan("&lt;"), "&lt;");
}

TEST(ThumbIndex, LastExactMatchWinsAndMissesKeepTheValuesBefore) {
  const QStringList lines = {
      "/w/normalpic/1.jpg|180|135",
      "/w/normalpic/2.jpg|105|140",
      "/w/normalpic/1.jpg|140|140",  // a later pass over the same page
      "/w/normalpic/a|b.jpg|90|45",  // "|" inside the path
      "broken line",
  };
  const ThumbIndex index(lines);
  ThumbEntry thumb;
  index.LookUp("/w/normalpic/3.jpg", thumb);
  EXPECT_EQ(thumb.path, "");
  EXPECT_EQ(thumb.width, 0);
  EXPECT_EQ(thumb.height, 0);

  index.LookUp("/w/normalpic/1.jpg", thumb);
  EXPECT_EQ(thumb.path, "/w/normalpic/1.jpg");
  EXPECT_EQ(thumb.width, 140);
  EXPECT_EQ(thumb.height, 140);

  index.LookUp("/w/normalpic/1.JPG", thumb);  // case matters: no match, values stay
  EXPECT_EQ(thumb.path, "/w/normalpic/1.jpg");
  EXPECT_EQ(thumb.width, 140);

  index.LookUp("/w/normalpic/a|b.jpg", thumb);
  EXPECT_EQ(thumb.path, "/w/normalpic/a|b.jpg");
  EXPECT_EQ(thumb.width, 90);
  EXPECT_EQ(thumb.height, 45);
}

TEST(XmlSafeText, KeepsWhatXmlAllowsAndDropsTheRest) {
  const QString text = QString::fromUtf8("a\tb\nc\rd") + QChar(0x01) + QChar(0x1F) + QChar(0xFFFE) + QChar(0xFFFF) +
                       QChar(0xD800) + "e" + QString::fromUtf8("é山😀");
  EXPECT_EQ(XmlSafeText(text), QString::fromUtf8("a\tb\nc\rdeé山😀"));
  EXPECT_EQ(XmlSafeText(QString(QChar(0xDC00)) + "x"), "x");  // lone low surrogate
}
