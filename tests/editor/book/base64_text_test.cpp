/*
 * Tests Base64EncodeToText, Base64DecodeText and the decoder's lookup table. Encoding must match
 * QByteArray::toBase64 on a single line with standard padding. The table must map both the
 * standard and the URL-safe alphabets. Decoding must stop at line breaks, trailing short groups
 * and bad characters as the table of cases lays out.
 */
#include "editor/book/base64_text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lc {
namespace {

// Bytes follow i * 7 + 1, so inputs of different lengths differ and include non-text bytes.
QByteArray Bytes(int count) {
  QByteArray bytes;
  for (int i = 0; i < count; ++i) bytes.append(char(i * 7 + 1));
  return bytes;
}

TEST(Base64Text, EncodesInOneUnbrokenLineWithStandardPadding) {
  struct Case {
    QByteArray input;
    int length;
    const char* ending;  // the padding
  };
  // The length is 4 * ceil(n / 3). For example, 46 bytes make 16 groups, which is 64 characters,
  // and 46 mod 3 = 1 gives "=="; 1000 bytes make 334 groups, which is 1336 characters.
  const Case cases[] = {
      {QByteArray(), 0, ""}, {Bytes(45), 60, ""},  {Bytes(46), 64, "=="},
      {Bytes(47), 64, "="},  {Bytes(90), 120, ""}, {Bytes(1000), 1336, "=="},
  };
  for (const Case& c : cases) {
    const QString text = Base64EncodeToText(c.input);
    SCOPED_TRACE(c.input.size());
    EXPECT_EQ(text.size(), c.length);
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
    EXPECT_EQ(text.count(QLatin1Char('=')), qsizetype(strlen(c.ending)));
    EXPECT_EQ(text.right(qsizetype(strlen(c.ending))), QLatin1String(c.ending));
    EXPECT_EQ(text.toLatin1(), c.input.toBase64());
    EXPECT_EQ(Base64DecodeText(text), c.input);
  }
  EXPECT_EQ(Base64EncodeToText("Description"), QStringLiteral("RGVzY3JpcHRpb24="));
}

TEST(Base64Text, DecoderTableCoversItsRangeWithTheStandardLettersAndTheUrlSafeOnes) {
  const QByteArray alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (char c = kBase64First; c <= kBase64Last; ++c) {
    const qsizetype standard = alphabet.indexOf(c);
    // Characters in the table's range that belong to neither alphabet are expected to map to 0.
    int expected = standard >= 0 ? int(standard) : 0;
    if (c == '-') expected = 62;
    if (c == '_') expected = 63;
    EXPECT_EQ(kBase64DecodeTable[std::size_t(c - kBase64First)], expected) << c;
  }
  EXPECT_EQ(Base64DecodeText(QStringLiteral("-_-_")), Base64DecodeText(QStringLiteral("+/+/")));
}

TEST(Base64Text, DecoderStopsWhereItsRulesSay) {
  // Enough bytes for one full block of 88 characters, then a short one.
  const QByteArray first = Bytes(66);
  const QString full = Base64EncodeToText(first);
  // 66 bytes are 22 groups of three, so 88 characters: exactly one full block.
  ASSERT_EQ(full.size(), 88);

  struct Case {
    const char* name;
    QString text;
    QByteArray expected;
  };
  QString brokenFull = full;
  brokenFull[5] = QLatin1Char('!');
  // brokenFull's bad character sits in the second group. Only the first group's three bytes of
  // that block survive, and decoding resumes with the group after the block.
  const Case cases[] = {
      {"line break after the first group", QStringLiteral("YWJj\nZGVm"), "abc"},
      {"padding third gives one byte", QStringLiteral("YQ=="), "a"},
      {"padding fourth gives two bytes", QStringLiteral("YWI="), "ab"},
      {"trailing short group is ignored", QStringLiteral("YWJjZG"), "abc"},
      {"decoding goes on after a full block", full + QStringLiteral("YWJj"), first + "abc"},
      {"a bad group ends its full block only", brokenFull + QStringLiteral("YWJj"), first.left(3) + "abc"},
      {"characters beyond ASCII are outside the range", QStringLiteral("YWJj\u00e9GVm"), "abc"},
      {"empty", QString(), QByteArray()},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64DecodeText(c.text), c.expected) << c.name;
}

}  // namespace
}  // namespace lc
