/*
 * Tests writing the window settings. ExeConfigXml must produce exact bytes: a UTF-8 declaration
 * line, one ExeConfig element with four children, and a final line break. An XML reader must get
 * the same values back. The caption goes in CDATA and the sizes as escaped text, and characters
 * XML cannot hold are left out. WriteExeConfig replaces an existing file with those bytes and
 * throws when the folder does not exist.
 */
#include "common/protocol/exe_config.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using protocol::ExeConfigXml;
using protocol::ExeWindowSettings;
using protocol::WriteExeConfig;

// EXPECT rather than ASSERT because the function returns a value; a failed open yields empty
// bytes.
QByteArray ReadFileBytes(const QString& path) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return file.readAll();
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  // QFile::write returns the count written, so a short write fails the test.
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// The four values as an XML reader gives them back.
std::map<QString, QString> ReadBack(const QByteArray& xml) {
  // Collects each child element's name and text; a repeated name would keep its last text.
  std::map<QString, QString> values;
  QXmlStreamReader reader(xml);
  reader.readNextStartElement();
  // readNextStartElement moves to the first element, which must be the ExeConfig root.
  EXPECT_EQ(reader.name(), QStringLiteral("ExeConfig"));
  while (reader.readNextStartElement()) {
    const QString name = reader.name().toString();
    // readElementText resolves entities and joins CDATA sections, so the values are those a reader
    // sees, not the raw bytes.
    values[name] = reader.readElementText();
  }
  // Any parse error, such as an unsplit "]]>" in the caption, fails here.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return values;
}

// One parameter of the byte test: the settings, the exact body expected, and the caption as read
// back.
struct ConfigCase {
  const char* what;
  ExeWindowSettings settings;
  QByteArray body;      // what stands between the declaration line and the final line break
  QString captionBack;  // the caption a reader gets back
};

// Names the case in gtest output instead of printing its bytes.
void PrintTo(const ConfigCase& value, std::ostream* out) { *out << value.what; }

class ExeConfigBytes : public testing::TestWithParam<ConfigCase> {};

TEST_P(ExeConfigBytes, AreExactAndReadBack) {
  const QByteArray xml = ExeConfigXml(GetParam().settings);
  // The body is compared whole, with the fixed declaration line before it and a single line break
  // after it.
  EXPECT_EQ(xml, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + GetParam().body + "\n");
  const auto values = ReadBack(xml);
  EXPECT_EQ(values.at("ExeCaption"), GetParam().captionBack);
  // The mode is an integer in the settings and text in the file.
  EXPECT_EQ(values.at("WindowOpenMode"), QString::number(GetParam().settings.mode));
  EXPECT_EQ(values.at("WindowOpenWidth"), GetParam().settings.width);
  EXPECT_EQ(values.at("WindowOpenHeight"), GetParam().settings.height);
}

// A "]]>" in the caption is split by ending one CDATA section after "]]" and opening another
// before ">". Non-ASCII text is written as raw UTF-8, and an empty size gives an empty element. In
// sizes, "<", "&" and a double quote become entities.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExeConfigBytes,
    testing::Values(
        ConfigCase{"defaults",
                   {QStringLiteral("Demo"), 1, QStringLiteral("800"), QStringLiteral("600")},
                   "<ExeConfig><ExeCaption><![CDATA[Demo]]></ExeCaption><WindowOpenMode>1</WindowOpenMode>"
                   "<WindowOpenWidth>800</WindowOpenWidth><WindowOpenHeight>600</WindowOpenHeight></ExeConfig>",
                   QStringLiteral("Demo")},
        ConfigCase{"empty size",
                   {QStringLiteral("Book"), 0, QString(), QString()},
                   "<ExeConfig><ExeCaption><![CDATA[Book]]></ExeCaption><WindowOpenMode>0</WindowOpenMode>"
                   "<WindowOpenWidth></WindowOpenWidth><WindowOpenHeight></WindowOpenHeight></ExeConfig>",
                   QStringLiteral("Book")},
        ConfigCase{"caption with CDATA end",
                   {QStringLiteral("a]]>b <&>"), 2, QStringLiteral("1"), QStringLiteral("2")},
                   "<ExeConfig><ExeCaption><![CDATA[a]]]]><![CDATA[>b <&>]]></ExeCaption>"
                   "<WindowOpenMode>2</WindowOpenMode><WindowOpenWidth>1</WindowOpenWidth>"
                   "<WindowOpenHeight>2</WindowOpenHeight></ExeConfig>",
                   QStringLiteral("a]]>b <&>")},
        ConfigCase{"utf-8 caption",
                   {QStringLiteral("B\u00fccher \u6587"), 1, QStringLiteral("800"), QStringLiteral("600")},
                   "<ExeConfig><ExeCaption><![CDATA[B\xc3\xbc"
                   "cher \xe6\x96\x87]]></ExeCaption>"
                   "<WindowOpenMode>1</WindowOpenMode><WindowOpenWidth>800</WindowOpenWidth>"
                   "<WindowOpenHeight>600</WindowOpenHeight></ExeConfig>",
                   QStringLiteral("B\u00fccher \u6587")},
        ConfigCase{"pasted size text",
                   {QStringLiteral("x"), 1, QStringLiteral("8<0&"), QStringLiteral("6\"")},
                   "<ExeConfig><ExeCaption><![CDATA[x]]></ExeCaption><WindowOpenMode>1</WindowOpenMode>"
                   "<WindowOpenWidth>8&lt;0&amp;</WindowOpenWidth><WindowOpenHeight>6&quot;</WindowOpenHeight>"
                   "</ExeConfig>",
                   QStringLiteral("x")}));

TEST(ExeConfigBytes, CharactersXmlCannotHoldAreLeftOut) {
  const ExeWindowSettings settings{QStringLiteral("a\x01\x1b"
                                                  "b\tc"),
                                   1, QStringLiteral("8\x02"), QString()};
  // Control characters other than the tab are dropped, so the document still parses; the tab is
  // kept.
  const auto values = ReadBack(ExeConfigXml(settings));
  EXPECT_EQ(values.at("ExeCaption"), QStringLiteral("ab\tc"));
  EXPECT_EQ(values.at("WindowOpenWidth"), QStringLiteral("8"));
}

TEST(ExeConfigFile, ReplacesAnOldFileAndReportsAnUnwritablePlace) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ExeConfig.xml"));
  // An older, longer file: the result must equal the new bytes exactly, so none of the 5000 bytes
  // may remain.
  WriteFileBytes(path, QByteArray(5000, 'x'));
  const ExeWindowSettings settings{QStringLiteral("Demo"), 1, QStringLiteral("800"), QStringLiteral("600")};
  WriteExeConfig(path, settings);
  EXPECT_EQ(ReadFileBytes(path), ExeConfigXml(settings));
  // A path whose folder does not exist throws std::runtime_error.
  EXPECT_THROW(WriteExeConfig(dir.filePath(QStringLiteral("no/such/folder/ExeConfig.xml")), settings),
               std::runtime_error);
}

}  // namespace
