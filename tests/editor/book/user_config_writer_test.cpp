#include "editor/book/user_config_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A working folder with page pictures and the logo folder, as the rendering pass leaves it.
class UserConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = QDir(dir_.path());
    root_.mkpath("files/normalpic");
    root_.mkpath("files/logo");
    root_.mkpath("files/userconfig");
    input_.logoDir = root_.filePath("files/logo");
  }

  QString Picture(const QString& relative, int width, int height) {
    const QString path = root_.filePath(relative);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    EXPECT_TRUE(image.save(path));
    return path;
  }

  void Logos() {
    Picture("files/logo/logo.jpg", 120, 40);
    Picture("files/logo/author.jpg", 64, 80);
  }

  static QByteArray Golden(const char* name, const QByteArray& actual) {
    const QString path = QStringLiteral(LEAFCAST_TEST_DATA_DIR "/") + QLatin1String(name);
    QFile file(path);
    if (qEnvironmentVariableIsSet("LEAFCAST_UPDATE_GOLDEN")) {
      EXPECT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(actual);
      return actual;
    }
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
  }

  QTemporaryDir dir_;
  QDir root_;
  UserConfigInput input_;
};

// The text of the first element `name` of the document, as an XML reader sees it.
QString ElementText(const QByteArray& xml, const QString& name) {
  QXmlStreamReader reader(xml);
  while (reader.readNextStartElement() || !reader.atEnd()) {
    if (reader.isStartElement() && reader.name() == name) return reader.readElementText();
    if (reader.hasError()) break;
  }
  ADD_FAILURE() << "no element " << name.toStdString();
  return {};
}

bool IsWellFormed(const QByteArray& xml) {
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) reader.readNext();
  return !reader.hasError();
}

TEST_F(UserConfigTest, FullBookMatchesGoldenFile) {
  Logos();
  UserConfigPage first;
  first.picturePath = Picture("files/normalpic/1.jpg", 800, 600);
  first.caption = first.picturePath;
  first.effectIndex = 0;
  first.transitionTime = 1;
  first.retainTime = 5;
  first.description = "Welcome\nsecond line";
  UserConfigPage second;
  second.picturePath = Picture("files/normalpic/2.jpg", 600, 800);
  second.caption = QString::fromUtf8("Überblick.Seite.jpg");
  second.effectIndex = 38;
  second.transitionTime = 10;
  second.retainTime = 2;
  second.playTime = 12;
  second.playName = root_.filePath("files/backgroundmusic/2.mp3");
  second.description = "a < b & c";
  UserConfigPage third;  // no thumbnail line: repeats the page before
  third.picturePath = Picture("files/normalpic/3.jpg", 1000, 1000);
  third.caption = "3";
  third.retainTime = 3;
  third.description = "";
  input_.pages = {first, second, third};
  input_.attachments = {
      {"Catalogue", "link", "catalogue/page1"},
      {"Upper", "link", "HTTP://Example.com/x"},
      {"Blanks", "link", "  http:\\\\host\\doc"},
      {"Secure", "link", "https://secure.example/a"},
      {QString::fromUtf8("Bericht für Q3"), "file", "/home/u/docs/report.pdf"},
  };
  UserConfigSettings& s = input_.settings;
  s.logoWebSite = "www.example.com";
  s.flashCaption = QString::fromUtf8("Jahresbericht — 2024");
  s.presenterName = QString::fromUtf8("Zoë Yamada 山田");
  s.presenterEmail = "zoe@example.com";
  s.presenterWebSite = "https://example.com/zoe";
  s.presenterInfo = "Speaker <b>bold</b> & friend";
  s.showLogo = true;
  s.showAuthorInfo = true;
  s.showSlideList = false;
  const QStringList thumbs = {
      first.picturePath + "|180|135",
      second.picturePath + "|105|140",
  };

  const QByteArray xml = BuildUserConfig(input_, thumbs);
  EXPECT_EQ(xml, Golden("full_book.xml", xml));
  EXPECT_TRUE(IsWellFormed(xml));
  // The value a reader gets back holds "&lt;" for "<" and the ampersand unchanged.
  EXPECT_EQ(ElementText(xml, "Info"), "Speaker &lt;b>bold&lt;/b> & friend");
}

TEST_F(UserConfigTest, EmptyBookWithoutAttachmentsMatchesGoldenFile) {
  Logos();
  input_.settings.showLogo = false;
  input_.settings.showAuthorInfo = false;
  input_.settings.showSlideList = false;
  const QByteArray xml = BuildUserConfig(input_, {});
  EXPECT_EQ(xml, Golden("empty_book.xml", xml));
}

TEST_F(UserConfigTest, NotesKeepAmpersandAndEscapeLessThan) {
  Logos();
  UserConfigPage page;
  page.picturePath = Picture("files/normalpic/1.jpg", 10, 10);
  page.caption = page.picturePath;
  page.description = QString::fromUtf8("x < y && z <tag> ü");
  input_.pages = {page};
  const QByteArray xml = BuildUserConfig(input_, {});
  EXPECT_TRUE(IsWellFormed(xml));
  EXPECT_EQ(ElementText(xml, "Notes"), QString::fromUtf8("x &lt; y && z &lt;tag> ü"));
  EXPECT_TRUE(xml.contains("x &amp;lt; y &amp;&amp; z &amp;lt;tag&gt; ü"));
}

TEST_F(UserConfigTest, SoundTimeIsPlayTimeUnlessZero) {
  Logos();
  struct Case {
    int playTime;
    int retainTime;
    const char* time;
  };
  for (const Case& c : {Case{0, 3, "3"}, Case{12, 3, "12"}, Case{12, 40, "12"}, Case{0, 0, "0"}}) {
    UserConfigPage page;
    page.picturePath = Picture("files/normalpic/1.jpg", 10, 10);
    page.playTime = c.playTime;
    page.retainTime = c.retainTime;
    input_.pages = {page};
    EXPECT_EQ(ElementText(BuildUserConfig(input_, {}), "Time"), c.time) << c.playTime;
  }
}

TEST_F(UserConfigTest, TextsLoseCharactersXmlCannotHold) {
  Logos();
  input_.settings.flashCaption = QString("Title") + QChar(0x07) + QChar(0xFFFF) + "!";
  input_.attachments = {{QString("Bad") + QChar(0x0B), "link", "x"}};
  const QByteArray xml = BuildUserConfig(input_, {});
  EXPECT_TRUE(IsWellFormed(xml));
  EXPECT_EQ(ElementText(xml, "Theme"), "Title!");
  EXPECT_EQ(ElementText(xml, "Title"), "Bad");
}

TEST_F(UserConfigTest, UnreadablePictureFailsWithItsPath) {
  Logos();
  UserConfigPage page;
  page.picturePath = root_.filePath("files/normalpic/missing.jpg");
  input_.pages = {page};
  try {
    BuildUserConfig(input_, {});
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.jpg"), std::string::npos) << e.what();
  }
}

// The rendering pass reads each page picture's size beside the page and hands it over; a
// size handed over is written as it is, one not handed over is read from the file.
TEST_F(UserConfigTest, PageSizesHandedOverAreWrittenAndOthersRead) {
  Logos();
  UserConfigPage known;
  known.picturePath = root_.filePath("files/normalpic/gone.jpg");
  known.pictureSize = QSize(321, 654);
  UserConfigPage read;
  read.picturePath = Picture("files/normalpic/2.jpg", 40, 30);
  input_.pages = {known, read};
  QXmlStreamReader xml(BuildUserConfig(input_, {}));
  QStringList sizes;  // of every page's picture, the "Normal" element
  QString parent;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    if (xml.name() == u"Normal" || xml.name() == u"Thumb") parent = xml.name().toString();
    if (parent == u"Normal" && (xml.name() == u"Width" || xml.name() == u"Height")) sizes << xml.readElementText();
  }
  EXPECT_EQ(sizes, (QStringList{"321", "654", "40", "30"}));
}

TEST_F(UserConfigTest, WritesXmlAndScriptAndEmptiesThumbList) {
  Logos();
  UserConfigPage page;
  page.picturePath = Picture("files/normalpic/1.jpg", 10, 10);
  page.description = "say \"hi\" </script> \\ \xe2\x80\xa8 end";
  input_.pages = {page};
  QStringList thumbs = {page.picturePath + "|10|10"};
  const QString target = root_.filePath("files/userconfig/UserConfig.xml");
  const QByteArray expected = BuildUserConfig(input_, thumbs);

  // A configuration from an earlier pass is replaced whole, and nothing else is left beside.
  QStringList earlier;
  WriteUserConfig(target, input_, earlier);
  WriteUserConfig(target, input_, thumbs);

  EXPECT_TRUE(thumbs.isEmpty());
  EXPECT_EQ(QDir(root_.filePath("files/userconfig")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            (QStringList{"UserConfig.js", "UserConfig.xml"}));
  QFile xmlFile(target);
  ASSERT_TRUE(xmlFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(xmlFile.readAll(), expected);
  QFile scriptFile(root_.filePath("files/userconfig/UserConfig.js"));
  ASSERT_TRUE(scriptFile.open(QIODevice::ReadOnly));
  QByteArray script = scriptFile.readAll();
  const QByteArray head = "window.LeafcastUserConfig = ";
  ASSERT_TRUE(script.startsWith(head));
  ASSERT_TRUE(script.endsWith(";\n"));
  EXPECT_FALSE(script.contains("</script>"));
  // The literal is valid JSON too; decoded it gives back the document.
  const QByteArray literal = script.mid(head.size(), script.size() - head.size() - 2);
  const QJsonDocument json = QJsonDocument::fromJson("[" + literal + "]");
  ASSERT_TRUE(json.isArray());
  EXPECT_EQ(json.array().at(0).toString().toUtf8(), expected);
}

TEST_F(UserConfigTest, FailureStillEmptiesThumbListAndWritesNothing) {
  // No logo pictures: the document cannot be finished.
  QStringList thumbs = {"/x/1.jpg|1|1"};
  const QString target = root_.filePath("files/userconfig/UserConfig.xml");
  EXPECT_THROW(WriteUserConfig(target, input_, thumbs), std::runtime_error);
  EXPECT_TRUE(thumbs.isEmpty());
  EXPECT_FALSE(QFile::exists(target));

  Logos();
  thumbs = QStringList{"/x/1.jpg|1|1"};
  EXPECT_THROW(WriteUserConfig(root_.filePath("no/such/folder/UserConfig.xml"), input_, thumbs), std::runtime_error);
  EXPECT_TRUE(thumbs.isEmpty());
}

}  // namespace
