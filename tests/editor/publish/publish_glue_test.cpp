/*
 * Tests the publishing steps around the rendered book: the HTML page written from a template,
 * where the templates folder lies, and which files a zip book takes. They also cover when the zip
 * is locked with the keywords, how a packing failure is reported, that the window's event loop
 * keeps running while packing, and how the exe book is built. Each fixture builds its folders in a
 * temporary directory and answers message boxes through ScriptedDialogs. ScriptedDialogs records
 * every box asked in Log and hands out the MessageAnswers in order.
 */
#include <zip.h>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <set>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "common/ui_strings.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/progress_window.h"
#include "editor/publish/build_exe.h"
#include "editor/publish/html_page.h"
#include "editor/publish/zip_publish.h"
#include "editor/settings/cd_settings.h"
#include "icon_fixture.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// Turns absolute paths into paths relative to root, so the sets compare the same wherever the
// temporary folder lies; duplicates collapse.
std::set<QString> Names(const QString& root, const QStringList& files) {
  std::set<QString> names;
  for (const QString& file : files) names.insert(QDir(root).relativeFilePath(file));
  return names;
}

// Opens the archive read-only with libzip and collects every entry name. It also tries to read one
// byte of each entry with the given password. readable stays true only if the archive opens and
// every entry opens and reads without error; an empty entry reads 0 bytes, which still counts as
// readable.
std::set<QString> ArchiveNames(const QString& path, const char* password, bool& readable) {
  int error = 0;
  zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
  std::set<QString> names;
  readable = zip != nullptr;
  if (!zip) return names;
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    names.insert(QString::fromUtf8(zip_get_name(zip, i, 0)));
    zip_file_t* file = zip_fopen_index_encrypted(zip, i, 0, password);
    char byte;
    // Once false, readable stays false for the remaining entries, so one locked entry fails the
    // whole archive.
    readable = readable && file && zip_fread(file, &byte, 1) >= 0;
    if (file) zip_fclose(file);
  }
  // Closes without writing anything back, since the archive is only read.
  zip_discard(zip);
  return names;
}

TEST(HtmlPage, TheTitleGoesInAndLinesEndWithCrLf) {
  QTemporaryDir dir;
  const std::string out = dir.filePath(QStringLiteral("My Flash.html")).toStdString();
  // Writing a longer old page first shows that the new page is written from scratch; leftover tail
  // bytes would break the exact comparison below.
  WriteFileBytes(QString::fromStdString(out), "old page that is longer than the new one ...........................");
  // The title's &, < and > must come out escaped.
  WriteHtmlPage("Default/Presenter.html", out, "Tom & Jerry <1>");
  EXPECT_EQ(ReadFileBytes(QString::fromStdString(out)),
            "<html>\r\n<head><title>Tom &amp; Jerry &lt;1&gt;</title></head>\r\n<body><embed "
            "src=\"Presenter.js\"/></body>\r\n"
            "</html>\r\n");
  // A template that does not exist is an error, not an empty page.
  EXPECT_THROW(WriteHtmlPage("Default/missing.html", out, "x"), std::runtime_error);
}

TEST(HtmlPage, TheTemplatesFolderLiesInTheUsersDataFolder) {
  ScopedTempDir dir;
  // Points the user's data folder at the scoped directory, so the templates folder resolves there;
  // the expected path keeps its trailing "/".
  ScopedEnv data("XDG_DATA_HOME", dir.Path().c_str());
  EXPECT_EQ(TemplatesFolder(), dir.Path() + "/Corvale/qvl/Templates/");
  CreateTemplatesFolder();
  EXPECT_TRUE(QDir(QString::fromStdString(dir / "Corvale/qvl/Templates")).exists());
}

// A publish folder with the book's files plus two that must be left out (ExeConfig.xml for zip
// books, other.html always), and an archive path outside that folder.
class ZipPublishTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  // dir is declared before root, so it exists when root is built from it; swapping the two members
  // would read an uncreated directory.
  QString root = dir.filePath(QStringLiteral("Publish"));
  editor::TcdSettings settings;
  ScriptedDialogs dialogs;
  // The publish run the packing is a part of, without a window.
  TModalJob job;

  void SetUp() override {
    settings.AutoLoad = false;
    // Index 14 becomes the message box caption and index 33 the error prefix that
    // AFailureIsShownInABoxAndReturnsFalse expects.
    common::UiStrings[14] = "leafcast";
    common::UiStrings[33] = "Zip file error: ";
    settings.FlashName = "My Flash";
    // Each file holds its own name as content, so none is empty.
    for (const char* name :
         {"files/normalpic/1.jpg", "files/normalpic/2.jpg", "files/modepic/1.jpg", "files/userconfig/UserConfig.xml",
          "files/logo/logo.jpg", "Presenter.js", "My Flash.html", "ExeConfig.xml", "other.html"}) {
      const QString path = root + QLatin1Char('/') + QLatin1String(name);
      QDir().mkpath(QFileInfo(path).path());
      WriteFileBytes(path, name);
    }
    // An empty attachment folder adds no entry, which is why kBookFiles lists none.
    QDir().mkpath(root + QStringLiteral("/files/attachment"));
  }

  // Outside root, so the archive is never packed into itself.
  QString Archive() const { return dir.filePath(QStringLiteral("book.zip")); }
};

// Only the page named after FlashName belongs to the book; other.html does not.
const std::set<QString> kBookFiles{
    "files/normalpic/1.jpg", "files/normalpic/2.jpg", "files/modepic/1.jpg", "files/userconfig/UserConfig.xml",
    "files/logo/logo.jpg",   "Presenter.js",          "My Flash.html"};

TEST_F(ZipPublishTest, AZipBookHoldsTheFilesViewerAndPageButNeverExeConfig) {
  settings.FlashType = 1;
  EXPECT_EQ(Names(root, ZipPublishEntries(root.toStdString(), settings)), kBookFiles);
  std::set<QString> exeBook = kBookFiles;
  exeBook.insert(QStringLiteral("ExeConfig.xml"));
  // With FlashType 2 the same folder also gives ExeConfig.xml.
  settings.FlashType = 2;
  EXPECT_EQ(Names(root, ZipPublishEntries(root.toStdString(), settings)), exeBook);
}

TEST_F(ZipPublishTest, OnlyTheZipBookTakesTheKeywordsAsPassword) {
  struct Case {
    int type;
    std::string keywords;
    const char* password;  // what opens every entry
    const char* refused;   // what does not
  };
  // For type 1 with keywords, refused is nullptr: the locked zip must not open without a password.
  // In the other cases there is no lock, so a null password opens it.
  for (const Case& c :
       {Case{1, "pass word", "pass word", nullptr}, Case{1, "", nullptr, "x"}, Case{2, "pass word", nullptr, "x"}}) {
    settings.FlashType = c.type;
    settings.PHtmlKeyWord = c.keywords;
    // Every case writes over the same archive path.
    ASSERT_TRUE(ZipPublishFolder(job, dialogs, root.toStdString(), Archive().toStdString(), settings));
    bool readable = false;
    // Entry names can be listed even when the contents are locked.
    EXPECT_FALSE(ArchiveNames(Archive(), nullptr, readable).empty());
    // The comma operator runs ArchiveNames for its effect on readable, then tests readable.
    EXPECT_TRUE((ArchiveNames(Archive(), c.password, readable), readable)) << c.type << c.keywords;
    if (c.type == 1 && !c.keywords.empty()) {
      EXPECT_FALSE((ArchiveNames(Archive(), c.refused, readable), readable)) << c.keywords;
    }
  }
}

TEST_F(ZipPublishTest, AFailureIsShownInABoxAndReturnsFalse) {
  settings.FlashType = 1;
  settings.PHtmlKeyWord = "hunter2";
  // Removing the viewer makes adding one entry fail.
  QFile::remove(root + QStringLiteral("/Presenter.js"));
  EXPECT_FALSE(ZipPublishFolder(job, dialogs, root.toStdString(), Archive().toStdString(), settings));
  ASSERT_EQ(dialogs.Log.size(), 1u);
  const ScriptedDialogs::Asked& box = dialogs.Log.front();
  EXPECT_EQ(box.Caption, QStringLiteral("leafcast"));
  EXPECT_EQ(box.Icon, MessageIcon::Error);
  EXPECT_EQ(box.Buttons, MessageButtons::Ok);
  EXPECT_TRUE(box.Text.startsWith(QStringLiteral("Zip file error: Cannot add"))) << box.Text.toStdString();
  EXPECT_TRUE(box.Text.contains(QStringLiteral("Presenter.js")));
  EXPECT_TRUE(box.Text.endsWith(QLatin1Char(' ')));
  // The keywords used as password must not appear in the shown message.
  EXPECT_FALSE(box.Text.contains(QStringLiteral("hunter2")));
  // A failed run leaves no partial archive behind.
  EXPECT_FALSE(QFile::exists(Archive()));
}

// The window's thread goes on handling its events while the book is packed, and the
// progress window follows the packing under its own caption.
TEST_F(ZipPublishTest, TheWindowThreadTurnsWhileABookIsPackedAndTheProgressFollows) {
  settings.FlashType = 1;
  common::UiStrings[41] = "Packing the book";
  // A few megabytes that must be deflated: text-like, so deflate has work to do.
  QByteArray pages;
  // Numbered lines of text that deflate can compress, added until the buffer passes 6 MiB, so that
  // packing runs long enough for the timer to fire.
  for (int line = 0; pages.size() < 6 * 1024 * 1024; ++line)
    pages += "line " + QByteArray::number(line * 7919 % 100003) + " of the book's text\n";
  WriteFileBytes(root + QStringLiteral("/files/attachment/pages.txt"), pages);

  job.ShowProgress();
  TfrmProgress* window = frmProgress();
  // A caption from an earlier step, so the check below proves packing replaced it.
  window->lblCaption->setText(QStringLiteral("Rendering page 1 of 1"));
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  // A zero-interval timer fires on each pass of the event loop; ticks > 0 shows the loop ran
  // during ZipPublishFolder.
  timer.start(0);
  ASSERT_TRUE(ZipPublishFolder(job, dialogs, root.toStdString(), Archive().toStdString(), settings));
  timer.stop();

  EXPECT_GT(ticks, 0);
  EXPECT_EQ(window->lblCaption->text(), QStringLiteral("Packing the book"));
  EXPECT_EQ(window->pbImport->value(), window->pbImport->maximum());
  // The progress window is freed before the archive is read back.
  FreeProgressWindow();
  bool readable = false;
  EXPECT_TRUE(ArchiveNames(Archive(), nullptr, readable).count(QStringLiteral("files/attachment/pages.txt")));
  EXPECT_TRUE(readable);
}

class BuildExeTest : public testing::Test {
 protected:
  QTemporaryDir dir;
  editor::TcdSettings settings;
  ScriptedDialogs dialogs;
  QString book = dir.filePath(QStringLiteral("out/My Book.exe"));
  TModalJob job;

  void SetUp() override {
    settings.AutoLoad = false;
    common::UiStrings[14] = "leafcast";
    common::UiStrings[35] = "%s exists. Replace it?";
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    // The book's path must still come out as "out/My Book.exe", so the folder and the name must be
    // joined with a separator.
    settings.FlashSavePath = dir.filePath(QStringLiteral("out")).toStdString();  // no trailing "/"
    settings.FlashName = "My Book";
    settings.PExeIconPath = dir.filePath(QStringLiteral("book.ico")).toStdString();
    WriteFileBytes(QString::fromStdString(settings.PExeIconPath), MakeIcon({QByteArray(40, 'i')}));
    // The archive BuildExe appends to the player is taken from the folder given to Build.
    WriteFileBytes(dir.filePath(QStringLiteral("files.zip")), "PK-archive");
  }

  bool Build() { return BuildExe(job, dialogs, dir.path().toStdString(), settings); }
};

TEST_F(BuildExeTest, MakesTheBookFromThePlayerOfTheProgramFolder) {
  // The player is read from the program's own folder, not from the test's.
  ASSERT_TRUE(QFile::exists(QString::fromStdString(common::AppFilePath("Preview/Preview.exe"))));
  ASSERT_TRUE(Build());
  EXPECT_TRUE(dialogs.Log.empty());
  const QByteArray bytes = ReadFileBytes(book);
  // The last 14 bytes are the ten archive bytes followed by the four bytes 0E 00 00 00.
  EXPECT_EQ(bytes.right(14), QByteArray("PK-archive\x0e\x00\x00\x00", 14));
}

TEST_F(BuildExeTest, AnExistingBookIsReplacedOnlyWhenTheUserSaysYes) {
  WriteFileBytes(book, "old book");
  // Answers are used in order: the first Build gets No, the second Yes.
  dialogs.MessageAnswers = {MessageAnswer::No, MessageAnswer::Yes};
  EXPECT_FALSE(Build());
  ASSERT_EQ(dialogs.Log.size(), 1u);
  // %s is replaced with the book's full path.
  EXPECT_EQ(dialogs.Log[0].Text, book + QStringLiteral(" exists. Replace it?"));
  EXPECT_EQ(dialogs.Log[0].Caption, QStringLiteral("leafcast"));
  EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs.Log[0].Icon, MessageIcon::Warning);
  EXPECT_EQ(ReadFileBytes(book), "old book");
  EXPECT_TRUE(Build());
  // The second Build asks once more before replacing the file.
  EXPECT_EQ(dialogs.Log.size(), 2u);
  EXPECT_TRUE(ReadFileBytes(book).endsWith(QByteArray("PK-archive\x0e\x00\x00\x00", 14)));
}

}  // namespace
