#include "editor/commands/publish_command.h"
#include "editor/commands/publish_outputs.h"

#include <sys/stat.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "common/ui_strings.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/progress_window.h"
#include "editor/publish/exe_icon.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "platform/ui/scripted_dialogs.h"
#include "tests/editor/publish/book_contents.h"
#include "tests/editor/publish/icon_fixture.h"
#include "tests/support/scoped_temp_dir.h"

namespace {

// What the player stand-in reports about its own file: archive size, entries, icon.
QList<QByteArray> RunBook(const QString& book) {
  QProcess process;
  process.start(book, {});
  if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput().split('\n');
}

const Names kBook{"files/normalpic/1.jpg", "files/modepic/1.jpg", "files/userconfig/UserConfig.xml",
                  "files/logo/logo.jpg",   "Presenter.js",        "book.html"};

class PublishCommandTest : public testing::Test {
 protected:
  ScopedTempDir temp;
  QString program = QString::fromStdString(temp / "app/");
  QString work = QString::fromStdString(temp / "work/");
  QString out = QString::fromStdString(temp / "out");
  QString T = work + "Publish";
  editor::TcdSettings settings;
  ScriptedDialogs dialogs;
  QStringList opened;
  QString exeConfigPath;
  QByteArray icon = MakeIcon({QByteArray(64, 'i')});
  // Stands in for the rendering pass: the pages it leaves in T/files, and a way to fail.
  QStringList pages{"1.jpg"};
  bool passFails = false;
  // A file that appears at the EXE book's place while the pages render.
  QByteArray appearing;

  void SetUp() override {
    settings.AutoLoad = false;
    common::UiStrings[14] = "leafcast";
    common::UiStrings[24] = "Open the folder?";
    common::UiStrings[33] = "Zip file error: ";
    WriteFileBytes(program + "Default/Presenter.html", "<title>${index.title}</title>\n");
    WriteFileBytes(program + "Default/Presenter.js", "// the viewer\n");
    QDir().mkpath(program + "Preview");
    QFile::remove(program + "Preview/Preview.exe");
    ASSERT_TRUE(QFile::copy(LEAFCAST_PLAYER_STANDIN, program + "Preview/Preview.exe"));
    WriteFileBytes(program + "book.ico", icon);
    QDir().mkpath(work);
    QDir().mkpath(out);
    settings.FlashSavePath = out.toStdString();
    settings.FlashName = "book";
    settings.FlashTitle = "Title <1>";
    settings.PExeIconPath = (program + "book.ico").toStdString();
    settings.PExeCaption = "Window";
  }

  void TearDown() override { FreeProgressWindow(); }

  void Pass(const QString& root) {
    EXPECT_EQ(root, T);
    EXPECT_TRUE(QDir(root + "/files/normalpic").exists());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    ObtainProgressWindow(nullptr)->show();
    for (const QString& page : pages) {
      WriteFileBytes(root + "/files/normalpic/" + page, "flattened " + page.toUtf8());
      WriteFileBytes(root + "/files/modepic/" + page, "thumbnail " + page.toUtf8());
    }
    WriteFileBytes(root + "/files/userconfig/UserConfig.xml", "<Properties/>");
    WriteFileBytes(root + "/files/logo/logo.jpg", "logo");
    if (passFails) throw std::runtime_error("page 2 cannot be read");
    if (!appearing.isEmpty()) WriteFileBytes(Output(2), appearing);
  }

  bool Publish(int type) {
    settings.FlashType = type;
    TPublishRun run{nullptr,
                    dialogs,
                    settings,
                    work,
                    program,
                    exeConfigPath,
                    [this](const QString& root) { Pass(root); },
                    [this](const QString& folder) { opened << folder; }};
    return PublishBook(run);
  }

  // Every path ends the same: no scratch left, no progress window, the normal cursor.
  void ExpectCleanedUp(const char* what) {
    EXPECT_FALSE(QFileInfo::exists(T)) << what;
    EXPECT_FALSE(QFileInfo::exists(work + "files.zip")) << what;
    EXPECT_EQ(frmProgress(), nullptr) << what;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << what;
  }

  QString Output(int type) const { return out + (type == 0 ? "/My Flash" : type == 1 ? "/book.zip" : "/book.exe"); }

  // The book's files as the output holds them.
  Names BookIn(int type) const {
    if (type == 0) return FilesBelow(Output(type));
    if (type == 1) return ArchiveNames(ReadFileBytes(Output(type)));
    Names names;
    for (const QByteArray& line : RunBook(Output(type)))
      if (line.startsWith("entry ")) names.insert(QString::fromUtf8(line.mid(6)));
    return names;
  }
};

TEST_F(PublishCommandTest, EachOutputHoldsTheBookAndItsFolderIsOffered) {
  for (const int type : {0, 1, 2}) {
    dialogs.Log.clear();
    opened.clear();
    dialogs.MessageAnswers = {MessageAnswer::Yes};
    ASSERT_TRUE(Publish(type)) << type;
    Names expected = kBook;
    if (type == 2) expected.insert("ExeConfig.xml");
    EXPECT_EQ(BookIn(type), expected) << type;
    ASSERT_EQ(dialogs.Log.size(), 1u);
    EXPECT_EQ(dialogs.Log[0].Text, "Open the folder?");
    EXPECT_EQ(dialogs.Log[0].Caption, kAppTitle);
    EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.Log[0].Icon, MessageIcon::Question);
    EXPECT_EQ(opened, QStringList{type == 0 ? out + "/My Flash" : out}) << type;
    EXPECT_EQ(exeConfigPath, T + "/ExeConfig.xml");
    ExpectCleanedUp("published");
    // Nothing of the run stays in the working folder, the book's page included.
    EXPECT_EQ(Entries(work), Names{}) << type;
  }
  // Nothing but the three outputs in the save folder: no empty HTML folder for the
  // archive and the program, nothing half-made left beside them.
  EXPECT_EQ(Entries(out), (Names{"My Flash", "book.zip", "book.exe"}));
  EXPECT_EQ(ReadFileBytes(out + "/My Flash/Presenter.js"), "// the viewer\n");
  EXPECT_EQ(ReadFileBytes(out + "/My Flash/book.html"), "<title>Title &lt;1&gt;</title>\r\n");

  // The EXE book: the player, then the archive, then its length plus the trailer's four bytes.
  const QList<QByteArray> report = RunBook(Output(2));
  ASSERT_FALSE(report.isEmpty());
  const QList<QByteArray> archive = report[0].split(' ');
  ASSERT_EQ(archive.size(), 3);
  const QByteArray book = ReadFileBytes(Output(2));
  EXPECT_EQ(qFromLittleEndian<quint32>(book.constData() + book.size() - 4), archive[1].toUInt() + 4);
  // The chosen icon in place of the player's own: the stand-in reports its icon's size.
  EXPECT_TRUE(std::any_of(report.begin(), report.end(), [&](const QByteArray& line) {
    return line.startsWith("icon " + QByteArray::number(icon.size()) + " ");
  })) << report.join('\n').toStdString();
}

// Only a ZIP book is locked with the keywords; its message tells the maker so, without
// showing the password itself.
TEST_F(PublishCommandTest, TheMessageOfALockedZipBookTellsItHasAPassword) {
  common::UiStrings[21] = "Locked with the keywords. Open the folder?";
  struct Case {
    int type;
    const char* keywords;
    const char* message;
  };
  const Case cases[] = {
      {1, "open 100% sesame", "Locked with the keywords. Open the folder?"},
      {1, "", "Open the folder?"},
      {0, "open sesame", "Open the folder?"},
      {2, "open sesame", "Open the folder?"},
  };
  for (const Case& c : cases) {
    settings.PHtmlKeyWord = c.keywords;
    dialogs.Log.clear();
    dialogs.MessageAnswers = {MessageAnswer::No};
    ASSERT_TRUE(Publish(c.type)) << c.type << c.keywords;
    ASSERT_EQ(dialogs.Log.size(), 1u);
    EXPECT_EQ(dialogs.Log[0].Text, c.message) << c.type << c.keywords;
    EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
  }
  common::UiStrings[21].clear();
}

// The EXE book is made by BuildExe, which asks (UI string 35) before it replaces a book that
// the Publish dialog did not ask about: one that appeared while the pages rendered. A book the
// dialog asked about is not asked about twice.
TEST_F(PublishCommandTest, ABookThatAppearedDuringTheRunIsReplacedOnlyAfterAYes) {
  common::UiStrings[35] = "Replace %s?";
  const QString question = "Replace " + Output(2) + "?";
  appearing = "someone else's book";
  dialogs.MessageAnswers = {MessageAnswer::No};
  EXPECT_FALSE(Publish(2));
  ASSERT_EQ(dialogs.Log.size(), 1u);
  EXPECT_EQ(dialogs.Log[0].Text, question);
  EXPECT_EQ(dialogs.Log[0].Caption, "leafcast");
  EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
  EXPECT_EQ(ReadFileBytes(Output(2)), appearing);
  EXPECT_TRUE(opened.isEmpty());
  ExpectCleanedUp("refused");
  QFile::remove(Output(2));

  dialogs.Log.clear();
  dialogs.MessageAnswers = {MessageAnswer::Yes, MessageAnswer::No};
  ASSERT_TRUE(Publish(2));
  ASSERT_EQ(dialogs.Log.size(), 2u);
  EXPECT_EQ(dialogs.Log[0].Text, question);
  EXPECT_EQ(dialogs.Log[1].Text, "Open the folder?");
  Names expected = kBook;
  expected.insert("ExeConfig.xml");
  EXPECT_EQ(BookIn(2), expected);
  ExpectCleanedUp("replaced");

  // The book is there when the run starts: the dialog asked already.
  appearing.clear();
  dialogs.Log.clear();
  dialogs.MessageAnswers = {MessageAnswer::No};
  ASSERT_TRUE(Publish(2));
  ASSERT_EQ(dialogs.Log.size(), 1u);
  EXPECT_EQ(dialogs.Log[0].Text, "Open the folder?");
  common::UiStrings[35].clear();
}

TEST_F(PublishCommandTest, NoMeansTheFolderStaysClosed) {
  dialogs.MessageAnswers = {MessageAnswer::No};
  EXPECT_TRUE(Publish(1));
  EXPECT_TRUE(opened.isEmpty());
}

// A second run replaces the whole output: pages the book no longer has are gone, also
// those an interrupted run left in the publish folder or in an old archive.
TEST_F(PublishCommandTest, ASecondRunReplacesTheWholeOutput) {
  for (const int type : {0, 1, 2}) {
    pages = {"1.jpg", "2.jpg"};
    ASSERT_TRUE(Publish(type));
    pages = {"1.jpg"};
    WriteFileBytes(T + "/files/normalpic/9.jpg", "left by a crash");
    if (type == 2) WriteFileBytes(work + "files.zip", "left by a crash");
    ASSERT_TRUE(Publish(type));
    Names expected = kBook;
    if (type == 2) expected.insert("ExeConfig.xml");
    EXPECT_EQ(BookIn(type), expected) << type;
    ExpectCleanedUp("second run");
  }
  EXPECT_EQ(Entries(out), (Names{"My Flash", "book.zip", "book.exe"}));
}

TEST_F(PublishCommandTest, AFailedRunLeavesTheOldOutputAsItWas) {
  struct Failure {
    const char* what;
    std::function<void()> prepare;
  };
  const Failure failures[] = {
      {"pass", [&] { passFails = true; }},
      {"template", [&] { QFile::remove(program + "Default/Presenter.html"); }},
      {"viewer", [&] { QFile::remove(program + "Default/Presenter.js"); }},
  };
  for (const int type : {0, 1, 2}) {
    for (const Failure& failure : failures) {
      SetUp();
      passFails = false;
      QDir(out).removeRecursively();
      QDir().mkpath(out);
      if (type == 0)
        WriteFileBytes(Output(0) + "/old.txt", "old book");
      else
        WriteFileBytes(Output(type), "old book");
      failure.prepare();
      dialogs.Log.clear();
      EXPECT_THROW(Publish(type), std::runtime_error) << type << failure.what;
      EXPECT_EQ(ReadFileBytes(type == 0 ? Output(0) + "/old.txt" : Output(type)), "old book") << failure.what;
      EXPECT_EQ(Entries(out), (Names{QFileInfo(Output(type)).fileName()})) << type << failure.what;
      EXPECT_TRUE(dialogs.Log.empty()) << failure.what;
      ExpectCleanedUp(failure.what);
    }
  }
}

// The reason has been shown (UI string 33); the run ends there instead of building an
// EXE book around a stale or missing archive, and the book is not called published.
TEST_F(PublishCommandTest, AnArchiveThatCannotBeWrittenEndsTheRun) {
  for (const int type : {1, 2}) {
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    WriteFileBytes(out + "/book.exe", "old book");
    // A folder where the archive belongs cannot be replaced by it.
    const QString archive = type == 1 ? Output(1) : work + "files.zip";
    QDir().mkpath(archive + "/in the way");
    dialogs.Log.clear();
    EXPECT_FALSE(Publish(type)) << type;
    ASSERT_EQ(dialogs.Log.size(), 1u) << type;
    EXPECT_TRUE(dialogs.Log[0].Text.startsWith("Zip file error: ")) << dialogs.Log[0].Text.toStdString();
    EXPECT_EQ(dialogs.Log[0].Icon, MessageIcon::Error);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(ReadFileBytes(out + "/book.exe"), "old book");
    EXPECT_FALSE(QFileInfo::exists(T));
    EXPECT_FALSE(QFileInfo::exists(exeConfigPath));
    EXPECT_EQ(frmProgress(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QDir(archive).removeRecursively();
  }
}

TEST_F(PublishCommandTest, AnIconErrorEndsTheRunWithTheScratchFilesRemoved) {
  WriteFileBytes(program + "book.ico", "MZ a program, not an icon");
  WriteFileBytes(Output(2), "old book");
  try {
    Publish(2);
    ADD_FAILURE() << "no error";
  } catch (const ResourceUpdateError& error) {
    EXPECT_STREQ(error.what(), "Resource update error: Icon file is invalid");
  }
  EXPECT_EQ(ReadFileBytes(Output(2)), "old book");
  EXPECT_EQ(Entries(out), (Names{"book.exe"}));
  EXPECT_FALSE(QFileInfo::exists(exeConfigPath));
  EXPECT_TRUE(dialogs.Log.empty());
  ExpectCleanedUp("icon");
}

}  // namespace

// The HTML book takes the publish folder's files whether they can be moved (same disk) or
// must be copied (another disk, where there is one to try).
TEST(PublishHtmlFolderTest, TheBookHoldsThePublishFoldersFilesOnTheSameDiskOrAnother) {
  QTemporaryDir books;
  std::vector<QString> roots{books.filePath(QStringLiteral("work"))};
  struct stat tmp {
  }, shm{};
  if (::stat(books.path().toLocal8Bit().constData(), &tmp) == 0 && ::stat("/dev/shm", &shm) == 0 &&
      tmp.st_dev != shm.st_dev && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
    roots.push_back(QStringLiteral("/dev/shm/leafcast-html-test-%1").arg(QCoreApplication::applicationPid()));
  for (const QString& root : roots) {
    const QString T = root + QStringLiteral("/Publish");
    const QByteArray page = "page picture " + root.toUtf8();
    WriteFileBytes(T + QStringLiteral("/files/normalpic/1.jpg"), page);
    WriteFileBytes(T + QStringLiteral("/files/userconfig/UserConfig.xml"), "<UserConfig/>");
    WriteFileBytes(root + QStringLiteral("/Presenter.js"), "viewer");
    WriteFileBytes(root + QStringLiteral("/book.html"), "<html/>");
    const QString book = books.filePath(QStringLiteral("My Flash"));
    TModalJob job;
    PublishHtmlFolder(job, {T, root + QStringLiteral("/Presenter.js"), root + QStringLiteral("/book.html")}, book);
    EXPECT_EQ(ReadFileBytes(book + QStringLiteral("/files/normalpic/1.jpg")), page) << root.toStdString();
    EXPECT_EQ(ReadFileBytes(book + QStringLiteral("/files/userconfig/UserConfig.xml")), "<UserConfig/>");
    EXPECT_EQ(ReadFileBytes(book + QStringLiteral("/Presenter.js")), "viewer");
    EXPECT_EQ(ReadFileBytes(book + QStringLiteral("/book.html")), "<html/>");
    if (root.startsWith(QLatin1String("/dev/shm/"))) QDir(root).removeRecursively();
  }
}
