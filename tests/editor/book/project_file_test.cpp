/*
 * Tests project files. SaveProject writes a TStepList as XML, each page an Image element holding
 * Vect elements for its objects. LoadProject reads such a file back and resolves picture and sound
 * paths into the working folder. ProjectFileTest makes a temporary working folder with picture and
 * sound folders, and a project folder beside it holding Trip.xml. The tests pin saved bytes and
 * the round trip, reader defaults, Windows files, paths leaving the working folder, duplicate
 * pictures, and errors that leave the book unchanged.
 */
#include "editor/book/project_file.h"
#include "editor/book/project_reader.h"
#include "editor/book/project_writer.h"
#include "editor/book/step_list.h"
#include "editor/book/strict_int.h"
#include "platform/vector/vect_document.h"
#include "tests/editor/book/book_items.h"
#include "tests/support/scoped_temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace lc {
namespace {

// A line without an end shape attribute.
const QByteArray kLineVect =
    "<Vect type=\"1\" left=\"1\" top=\"2\" width=\"3\" height=\"4\" font-height=\"0\""
    " text-align=\"0\" brush-style=\"0\" brush-color=\"0\" line-color=\"0\" line-width=\"2\""
    " Transparency=\"255\"/>";

// Flattens a page and every object on it into strings, so whole pages compare as lists and a
// failure shows the field that differs.
QStringList Fields(const TStepItems& s) {
  QStringList fields{s.FPath,
                     s.FPlayName,
                     QString::number(s.FPlayTime),
                     QString::number(s.FRetainTime),
                     QString::number(s.FEffectIndex),
                     QString::number(s.FTransitionTime),
                     s.FDescription};
  for (const auto& item : s.FVectList) fields += Fields(*item);
  return fields;
}

// A working folder with its picture and sound folders, and a project folder beside it.
class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every folder lies under the temporary folder and is removed with it.
    work = QString::fromStdString(temp.Path()) + QStringLiteral("/work");
    picDir = work + QStringLiteral("/files/normalpic");
    musicDir = work + QStringLiteral("/files/backgroundmusic");
    project = QString::fromStdString(temp.Path()) + QStringLiteral("/Trip");
    ASSERT_TRUE(QDir().mkpath(picDir));
    ASSERT_TRUE(QDir().mkpath(musicDir));
    ASSERT_TRUE(QDir().mkpath(project));
  }

  // A placeholder file. The tests show that pages whose picture cannot be found are dropped on
  // loading, so named pictures are touched first.
  static void Touch(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("picture");
  }

  // Always writes Trip.xml in the project folder, so each call replaces the previous file; the
  // error-case loop relies on this.
  QString WriteXml(const QByteArray& xml) {
    const QString file = project + QStringLiteral("/Trip.xml");
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(xml);
    return file;
  }

  QByteArray ReadFile(const QString& path) {
    QFile in(path);
    EXPECT_TRUE(in.open(QIODevice::ReadOnly));
    return in.readAll();
  }

  // The two-page book of the golden file: every object kind, a page with and one
  // without sound.
  TStepList TwoPageBook() {
    TStepList book;
    auto first = std::make_shared<TStepItems>();
    first->FPath = picDir + QStringLiteral("/1.jpg");
    // The corners 20 and 30 appear in the saved file as "width" and "height" unchanged, so right
    // and bottom are stored as given.
    auto arrow = MakeItem(1, 150, 120, 20, 30);
    arrow->FEndShape = 2;
    arrow->FLineColor = 255;
    first->AddVect(arrow);
    auto note = MakeItem(10, 30, 40, 130, 90);
    // A line break and XML special characters test escaping of the element body.
    note->FText = QStringLiteral("Remark\nline <two> & \"three\"");
    note->FFontName = QStringLiteral("DejaVu Sans");
    note->FFontHeight = QStringLiteral("18");
    note->FTextAlign = 2;
    note->FBrushColor = 16777215;
    first->AddVect(note);
    book.AddStep(first);

    auto second = std::make_shared<TStepItems>();
    second->FPath = picDir + QStringLiteral("/2.jpg");
    second->FPlayName = musicDir + QStringLiteral("/2.mp3");
    second->FPlayTime = 7;
    second->FRetainTime = 9;
    second->FEffectIndex = 38;
    second->FTransitionTime = 10;
    // An empty description is saved as an empty attribute. The first page's unset description is
    // saved as the encoded text shown in the golden file.
    second->FDescription = QString();
    auto line = MakeItem(1, 5, 5, 0, -5);
    second->AddVect(line);
    auto box = MakeItem(2, 10, 10, 60, 40);
    box->FBrushStyle = 1;
    second->AddVect(box);
    auto highlight = MakeItem(2, 5, 5, 90, 20);
    // Line width -1 and transparency 120 are saved unchanged.
    highlight->FLineWidth = QStringLiteral("-1");
    highlight->FBrushColor = 65535;
    highlight->FTransparency = 120;
    second->AddVect(highlight);
    second->AddVect(MakeItem(3, 0, 0, 199, 149));
    second->AddVect(MakeItem(5, 20, 20, 80, 50));
    auto label = MakeItem(6, 100, 100, 130, 130);
    label->FText = QStringLiteral("1");
    label->FFontHeight = QStringLiteral("14");
    second->AddVect(label);
    // A boxed text with empty text is saved with an empty body, not self-closed.
    auto emptyNote = MakeItem(10, 0, 0, 10, 10);
    emptyNote->FFontHeight = QStringLiteral("12");
    second->AddVect(emptyNote);
    book.AddStep(second);
    return book;
  }

  ScopedTempDir temp;
  QString work;
  QString picDir;
  QString musicDir;
  QString project;
  // Passed to LoadProject. The round trip checks that loading adds no objects to it.
  VectDocument editor;
};

TEST_F(ProjectFileTest, WritesTheGoldenFileOfATwoPageBook) {
  const QString file = project + QStringLiteral("/Trip.xml");
  SaveProject(TwoPageBook(), file);
  // Paths under the working folder are saved with "%Path%" in front. Only type 1 objects get an
  // endshape attribute, and an unset font name is saved as "Arial". Text objects get a body and
  // the others are self-closed. Saved defaults of a new page are RetainTime 3, EffectIndex 1 and
  // TransitionTime 2. The only line break in the output is the final one.
  const QByteArray expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<leafcast>"
      "<Image Path=\"%Path%/files/normalpic/1.jpg\" PlayName=\"\" PlayTime=\"0\" RetainTime=\"3\""
      " EffectIndex=\"1\" TransitionTime=\"2\" Description=\"RGVzY3JpcHRpb24=\">"
      "<Vect type=\"1\" endshape=\"2\" left=\"150\" top=\"120\" width=\"20\" height=\"30\""
      " font-name=\"Arial\" font-height=\"0\" text-align=\"0\" brush-style=\"0\" brush-color=\"0\""
      " line-color=\"255\" line-width=\"4\" Transparency=\"255\"/>"
      "<Vect type=\"10\" left=\"30\" top=\"40\" width=\"130\" height=\"90\""
      " font-name=\"DejaVu Sans\" font-height=\"18\" text-align=\"2\" brush-style=\"0\""
      " brush-color=\"16777215\" line-color=\"0\" line-width=\"4\" Transparency=\"255\">"
      "Remark\nline &lt;two&gt; &amp; &quot;three&quot;</Vect>"
      "</Image>"
      "<Image Path=\"%Path%/files/normalpic/2.jpg\""
      " PlayName=\"%Path%/files/backgroundmusic/2.mp3\" PlayTime=\"7\" RetainTime=\"9\""
      " EffectIndex=\"38\" TransitionTime=\"10\" Description=\"\">"
      "<Vect type=\"1\" endshape=\"0\" left=\"5\" top=\"5\" width=\"0\" height=\"-5\""
      " font-name=\"Arial\" font-height=\"0\" text-align=\"0\" brush-style=\"0\" brush-color=\"0\""
      " line-color=\"0\" line-width=\"4\" Transparency=\"255\"/>"
      "<Vect type=\"2\" left=\"10\" top=\"10\" width=\"60\" height=\"40\""
      " font-name=\"Arial\" font-height=\"0\" text-align=\"0\" brush-style=\"1\" brush-color=\"0\""
      " line-color=\"0\" line-width=\"4\" Transparency=\"255\"/>"
      "<Vect type=\"2\" left=\"5\" top=\"5\" width=\"90\" height=\"20\""
      " font-name=\"Arial\" font-height=\"0\" text-align=\"0\" brush-style=\"0\""
      " brush-color=\"65535\" line-color=\"0\" line-width=\"-1\" Transparency=\"120\"/>"
      "<Vect type=\"3\" left=\"0\" top=\"0\" width=\"199\" height=\"149\""
      " font-name=\"Arial\" font-height=\"0\" text-align=\"0\" brush-style=\"0\" brush-color=\"0\""
      " line-color=\"0\" line-width=\"4\" Transparency=\"255\"/>"
      "<Vect type=\"5\" left=\"20\" top=\"20\" width=\"80\" height=\"50\""
      " font-name=\"Arial\" font-height=\"0\" text-align=\"0\" brush-style=\"0\" brush-color=\"0\""
      " line-color=\"0\" line-width=\"4\" Transparency=\"255\"/>"
      "<Vect type=\"6\" left=\"100\" top=\"100\" width=\"130\" height=\"130\""
      " font-name=\"Arial\" font-height=\"14\" text-align=\"0\" brush-style=\"0\" brush-color=\"0\""
      " line-color=\"0\" line-width=\"4\" Transparency=\"255\">1</Vect>"
      "<Vect type=\"10\" left=\"0\" top=\"0\" width=\"10\" height=\"10\""
      " font-name=\"Arial\" font-height=\"12\" text-align=\"0\" brush-style=\"0\" brush-color=\"0\""
      " line-color=\"0\" line-width=\"4\" Transparency=\"255\"></Vect>"
      "</Image>"
      "</leafcast>\n";
  EXPECT_EQ(ReadFile(file).toStdString(), expected.toStdString());
}

TEST_F(ProjectFileTest, ABookSurvivesSavingAndOpening) {
  TStepList book = TwoPageBook();
  // The description adds non-ASCII text, CRLF, XML specials, '|' and backslash, which must all
  // survive saving and loading.
  book.GetStep(0)->FDescription = QStringLiteral("Zwei Zeilen: \u00e4\u00f6\u00fc \u6f22\u5b57\r\nund <&> \"|\\ ");
  book.GetStep(1)->GetVect(5)->FText = QStringLiteral("12");
  // Each picture must exist, or loading would drop its page.
  for (const auto& step : book.FSteps) Touch(step->FPath);
  const QString file = project + QStringLiteral("/Trip.xml");
  SaveProject(book, file);

  TStepList back;
  // The working folder is passed with a trailing slash here and without one elsewhere; both must
  // give the same paths.
  LoadProject(back, file, editor, work + QLatin1Char('/'));
  ASSERT_EQ(back.StepCount(), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Fields(*back.GetStep(i)), Fields(*book.GetStep(i))) << "page " << i;
  EXPECT_EQ(editor.objectCount(), 0) << "reading leaves the editor view alone";
}

TEST_F(ProjectFileTest, AbsentAttributesTakeTheReadersDefaults) {
  Touch(picDir + QStringLiteral("/1.jpg"));
  const QString file =
      WriteXml("<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\">" + kLineVect + "</Image></leafcast>");
  TStepList book;
  LoadProject(book, file, editor, work);
  ASSERT_EQ(book.StepCount(), 1);
  const TStepItems& page = *book.GetStep(0);
  EXPECT_EQ(page.FPlayName, QString());
  EXPECT_EQ(page.FPlayTime, 0);
  // The reader's defaults differ from the values a new page is saved with: RetainTime 2 and
  // EffectIndex 0 here, against 3 and 1 in the golden file.
  EXPECT_EQ(page.FRetainTime, 2);
  EXPECT_EQ(page.FEffectIndex, 0);
  EXPECT_EQ(page.FTransitionTime, 2);
  EXPECT_EQ(page.FDescription, QString());
  ASSERT_EQ(page.VectCount(), 1);
  EXPECT_EQ(page.GetVect(0)->FEndShape, 0);
  EXPECT_EQ(page.GetVect(0)->FFontName, QStringLiteral("Arial"));
}

TEST_F(ProjectFileTest, ObjectsAreReadAsTheEditorViewHoldsThem) {
  Touch(picDir + QStringLiteral("/1.jpg"));
  const QByteArray rest = " text-align=\"0\" brush-style=\"0\" brush-color=\"0\" line-color=\"0\" line-width=\"3\"";
  const QString file = WriteXml(
      "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\">"
      // A label keeps "Arial" whatever its font-name says.
      "<Vect type=\"6\" left=\"0\" top=\"0\" width=\"9\" height=\"9\" font-name=\"Serif\""
      " font-height=\"14\"" +
      rest +
      " Transparency=\"255\">7</Vect>"
      // A boxed text's font name is cut to 31 characters.
      "<Vect type=\"10\" left=\"0\" top=\"0\" width=\"9\" height=\"9\""
      " font-name=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\" font-height=\"+16\"" +
      rest +
      " Transparency=\"300\">a\r\nb</Vect>"
      // An object without a font has font height 0; a bad end shape counts as none.
      "<Vect type=\"1\" endshape=\"x\" left=\" 7 \" top=\"0\" width=\"-5\" height=\"0\""
      " font-height=\"14\"" +
      rest +
      " Transparency=\"-3\"/>"
      // A boxed text without content keeps an empty text.
      "<Vect type=\"10\" left=\"0\" top=\"0\" width=\"9\" height=\"9\" font-name=\"\""
      " font-height=\"11\"" +
      rest +
      " Transparency=\"255\"/>"
      "</Image></leafcast>");
  TStepList book;
  LoadProject(book, file, editor, work);
  ASSERT_EQ(book.StepCount(), 1);
  const TStepItems& page = *book.GetStep(0);
  ASSERT_EQ(page.VectCount(), 4);

  const TvectItem& label = *page.GetVect(0);
  EXPECT_EQ(label.FFontName, QStringLiteral("Arial"));
  EXPECT_EQ(label.FText, QStringLiteral("7"));
  EXPECT_EQ(label.FFontHeight, QStringLiteral("14"));

  const TvectItem& note = *page.GetVect(1);
  EXPECT_EQ(note.FFontName, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"));
  EXPECT_EQ(note.FText, QStringLiteral("a\nb"));
  EXPECT_EQ(note.FFontHeight, QStringLiteral("16"));
  // Transparency 300 is limited to 255 and -3 to 0. "+16" reads as 16, and " 7 " reads as 7.
  EXPECT_EQ(note.FTransparency, 255);

  const TvectItem& line = *page.GetVect(2);
  EXPECT_EQ(line.FEndShape, 0);
  EXPECT_EQ(line.FFontHeight, QStringLiteral("0"));
  EXPECT_EQ((QStringList{line.FLeft, line.FTop, line.FRight, line.FBottom}), (QStringList{"7", "0", "-5", "0"}));
  EXPECT_EQ(line.FLineWidth, QStringLiteral("3"));
  EXPECT_EQ(line.FTransparency, 0);

  EXPECT_EQ(page.GetVect(3)->FText, QString());
  EXPECT_EQ(page.GetVect(3)->FFontName, QStringLiteral("Arial"));
}

TEST_F(ProjectFileTest, ProjectsWrittenOnWindowsOpen) {
  Touch(picDir + QStringLiteral("/1.jpg"));
  Touch(picDir + QStringLiteral("/2.jpg"));
  // An ANSI description: "Café" in the Western code page.
  const QString file = WriteXml(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<leafcast>\r\n"
      "<Image Path=\"%PATH%\\files\\normalpic\\1.jpg\""
      " PlayName=\"%path%\\files\\backgroundmusic\\1.mp3\" PlayTime=\"4\" RetainTime=\"3\""
      " EffectIndex=\"1\" TransitionTime=\"2\" Description=\"Q2Fm6Q==\"/>\r\n"
      "<Image Path=\"C:\\Users\\someone\\AppData\\Corvale\\leafcast\\files\\normalpic\\2.jpg\""
      " PlayName=\"\" PlayTime=\"0\" RetainTime=\"3\" EffectIndex=\"1\" TransitionTime=\"2\""
      " Description=\"\"/>\r\n"
      "</leafcast>\r\n");
  // "%PATH%" and "%path%" match regardless of case, and backslashes work as separators. An
  // absolute Windows path is reduced to its file name in the picture folder.
  TStepList book;
  LoadProject(book, file, editor, work);
  ASSERT_EQ(book.StepCount(), 2);
  EXPECT_EQ(book.GetStep(0)->FPath, picDir + QStringLiteral("/1.jpg"));
  EXPECT_EQ(book.GetStep(0)->FPlayName, musicDir + QStringLiteral("/1.mp3"));
  EXPECT_EQ(book.GetStep(0)->FDescription, QStringLiteral("Caf\u00e9"));
  EXPECT_EQ(book.GetStep(1)->FPath, picDir + QStringLiteral("/2.jpg"));
}

TEST_F(ProjectFileTest, PicturesAreFoundBesideTheProjectAndCopiedIn) {
  Touch(project + QStringLiteral("/3.jpg"));
  const QString file = WriteXml(
      "<leafcast><Image Path=\"%Path%/files/normalpic/3.jpg\"/>"
      "<Image Path=\"%Path%/files/normalpic/4.jpg\"/></leafcast>");
  TStepList book;
  LoadProject(book, file, editor, work);
  ASSERT_EQ(book.StepCount(), 1) << "the page without a picture is left out";
  EXPECT_EQ(book.GetStep(0)->FPath, picDir + QStringLiteral("/3.jpg"));
  // The picture is copied into the picture folder and the original stays beside the project.
  EXPECT_TRUE(QFileInfo::exists(picDir + QStringLiteral("/3.jpg")));
  EXPECT_TRUE(QFileInfo::exists(project + QStringLiteral("/3.jpg")));
}

// Pages are told apart by their pictures, in any letter case: a page that names the picture
// of an earlier page gets a copy under a name that no page names and no file holds.
TEST_F(ProjectFileTest, PagesThatNameOnePictureEachGetTheirOwn) {
  const auto write = [](const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  };
  write(picDir + QStringLiteral("/1.jpg"), "one");
  write(picDir + QStringLiteral("/1.JPG"), "upper");
  write(picDir + QStringLiteral("/1 (2).jpg"), "two");
  const QString file = WriteXml(
      "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\"/>"
      "<Image Path=\"%Path%/files/normalpic/1.jpg\"/>"
      "<Image Path=\"%Path%/files/normalpic/1.JPG\"/>"
      "<Image Path=\"%Path%/files/normalpic/1 (2).jpg\"/></leafcast>");
  TStepList book;
  ASSERT_TRUE(LoadProject(book, file, editor, work));
  ASSERT_EQ(book.StepCount(), 4);
  const struct {
    const char* name;
    QByteArray content;
  } pages[] = {{"1.jpg", "one"}, {"1 (3).jpg", "one"}, {"1 (4).JPG", "upper"}, {"1 (2).jpg", "two"}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(book.GetStep(i)->FPath, picDir + QLatin1Char('/') + QLatin1String(pages[i].name)) << i;
    EXPECT_EQ(ReadFile(book.GetStep(i)->FPath), pages[i].content) << i;
  }
}

TEST_F(ProjectFileTest, PathsOfAProjectNeverLeadOutOfTheWorkingFolder) {
  // Files a hostile project might name: outside the working folder, and one level
  // above the project, where a path with ".." would find it.
  const QString outside = QString::fromStdString(temp.Path()) + QStringLiteral("/outside");
  ASSERT_TRUE(QDir().mkpath(outside));
  Touch(outside + QStringLiteral("/secret.jpg"));
  Touch(QString::fromStdString(temp.Path()) + QStringLiteral("/above.jpg"));
  Touch(picDir + QStringLiteral("/1.jpg"));

  // Each path comes down to its bare file name, looked up in the picture folder and beside the
  // project. Only the last two pages name a file found there (1.jpg), and the last one, a second
  // use of that picture, gets a copy. Sound paths likewise end up in the sound folder under their
  // file names.
  const QString file = WriteXml(
      "<leafcast>"
      "<Image Path=\"" +
      outside.toUtf8() +
      "/secret.jpg\"/>"
      "<Image Path=\"%Path%/files/normalpic/../../../outside/secret.jpg\"/>"
      "<Image Path=\"..\\above.jpg\"/>"
      "<Image Path=\"%Path%/files/normalpic/..\"/>"
      "<Image Path=\"..\"/>"
      "<Image Path=\"\"/>"
      "<Image Path=\"/etc/passwd\"/>"
      "<Image Path=\"%Path%/files/normalpic/1.jpg\" PlayName=\"/etc/passwd\"/>"
      "<Image Path=\"/somewhere/else/1.jpg\" PlayName=\"%Path%/../../outside/secret.jpg\"/>"
      "</leafcast>");
  TStepList book;
  LoadProject(book, file, editor, work);
  ASSERT_EQ(book.StepCount(), 2);
  // The second page that names 1.jpg gets its own copy beside it.
  EXPECT_EQ(book.GetStep(0)->FPath, picDir + QStringLiteral("/1.jpg"));
  EXPECT_EQ(book.GetStep(1)->FPath, picDir + QStringLiteral("/1 (2).jpg"));
  for (const auto& step : book.FSteps)
    EXPECT_TRUE(step->FPlayName.startsWith(musicDir + QLatin1Char('/'))) << step->FPlayName.toStdString();
  EXPECT_EQ(book.GetStep(0)->FPlayName, musicDir + QStringLiteral("/passwd"));
  EXPECT_EQ(book.GetStep(1)->FPlayName, musicDir + QStringLiteral("/secret.jpg"));
  // No file from outside the working folder is copied in.
  EXPECT_FALSE(QFileInfo::exists(picDir + QStringLiteral("/secret.jpg")));
  EXPECT_FALSE(QFileInfo::exists(picDir + QStringLiteral("/above.jpg")));
}

TEST_F(ProjectFileTest, BadFilesLeaveTheBookAsItWas) {
  Touch(picDir + QStringLiteral("/1.jpg"));
  const QByteArray vect = kLineVect;
  const QByteArray page = "<Image Path=\"%Path%/files/normalpic/1.jpg\">" + vect + "</Image>";
  struct Case {
    const char* name;
    QByteArray xml;
    bool conversion;  // else a parse error
    const char* mentions;
  };
  QByteArray noType = vect;
  noType.replace("type=\"1\" ", "");
  QByteArray badLeft = vect;
  badLeft.replace("left=\"1\"", "left=\"1.5\"");
  // A parse error must name the line or the file. A conversion error must name the page or the
  // attribute. "99999999999" does not fit in 32 bits.
  const Case cases[] = {
      {"not well-formed", "<leafcast><Image Path=\"x\"></leafcast>", false, "line 1"},
      {"two roots", "<leafcast/><leafcast/>", false, "Trip.xml"},
      {"no type",
       "<leafcast>" + page + "<Image Path=\"%Path%/files/normalpic/1.jpg\">" + noType + "</Image></leafcast>", true,
       "page 2"},
      {"fraction",
       "<leafcast>" + page + "<Image Path=\"%Path%/files/normalpic/1.jpg\">" + badLeft + "</Image></leafcast>", true,
       "\"left\""},
      {"bad retain time", "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\" RetainTime=\"3s\"/></leafcast>", true,
       "RetainTime"},
      {"number too big", "<leafcast><Image Path=\"x\" PlayTime=\"99999999999\"/></leafcast>", true, "PlayTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStepList book;
    auto kept = std::make_shared<TStepItems>();
    book.AddStep(kept);
    const QString file = WriteXml(c.xml);
    // The book holds one page beforehand. Whatever the error, it must still hold that same page
    // object, so loading replaces the book only after the whole file has been read.
    try {
      LoadProject(book, file, editor, work);
      ADD_FAILURE() << "no error";
    } catch (const ConversionError& e) {
      EXPECT_TRUE(c.conversion) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    } catch (const ProjectFileError& e) {
      EXPECT_FALSE(c.conversion) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
    ASSERT_EQ(book.StepCount(), 1);
    EXPECT_EQ(book.GetStep(0), kept);
  }
}

TEST_F(ProjectFileTest, MissingAndEmptyFilesChangeNothingButAnEmptyBookEmptiesIt) {
  TStepList book;
  book.AddStep(std::make_shared<TStepItems>());
  // A missing file, an empty file and a file with no root element return false and keep the page.
  // A valid empty root returns true and empties the book.
  EXPECT_FALSE(LoadProject(book, project + QStringLiteral("/none.xml"), editor, work));
  EXPECT_EQ(book.StepCount(), 1);
  EXPECT_FALSE(LoadProject(book, WriteXml(""), editor, work));
  EXPECT_EQ(book.StepCount(), 1);
  EXPECT_FALSE(LoadProject(book, WriteXml("<?xml version=\"1.0\"?>\n"), editor, work));
  EXPECT_EQ(book.StepCount(), 1);
  EXPECT_TRUE(LoadProject(book, WriteXml("<leafcast/>"), editor, work));
  EXPECT_EQ(book.StepCount(), 0);
}

TEST_F(ProjectFileTest, AnUnwritableFileRaisesAndKeepsTheOldOne) {
  const QString file = WriteXml("<leafcast/>");
  // Saving into a missing folder throws.
  EXPECT_THROW(SaveProject(TwoPageBook(), project + QStringLiteral("/missing/Trip.xml")), ProjectFileError);
  // Root can write into a read-only folder, so the read-only check runs only for other users.
  if (::geteuid() != 0) {
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(SaveProject(TwoPageBook(), file), ProjectFileError);
    // Restores write permission so the temporary folder can be deleted.
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // The failed saves must leave the old file's bytes unchanged.
  EXPECT_EQ(ReadFile(file), QByteArray("<leafcast/>"));
}

}  // namespace
}  // namespace lc
