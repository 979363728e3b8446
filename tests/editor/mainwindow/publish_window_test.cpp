// The Publish command run as the user runs it: from the main window's action, on a book
// imported and annotated in the window, with the installed viewer and page template.
#include "common/ui_strings.h"
#include "editor/commands/project_commands.h"
#include "editor/dialogs/publish_dialog.h"
#include "editor/jobs/progress_window.h"
#include "editor/publish/embed_code.h"
#include "editor/publish/render_pass.h"
#include "editor/widgets/app_title.h"
#include "platform/imaging/picture_file.h"
#include "platform/thumbs/thumb_list_view.h"
#include "tests/editor/mainwindow/main_window_fixture.h"
#include "tests/editor/publish/book_contents.h"
#include "tests/support/small_disk.h"
#include "tests/viewer/local_http_server.h"
#include "tests/viewer/viewer_harness.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtEndian>

#include <filesystem>
#include <map>
#include <optional>
#include <set>

namespace fs = std::filesystem;

// Names in failure messages as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the rendering pass gives every book of two pages, with the default logo and photo.
const Names kBookFiles{"files/normalpic/1.jpg", "files/normalpic/2.jpg", "files/modepic/1.jpg", "files/modepic/2.jpg",
                       "files/logo/logo.jpg",   "files/logo/author.jpg", "Presenter.js",        "book.html"};

class PublishWindowTest : public MainWindowFixture {
 protected:
  QString out = QString::fromStdString(FTemp / "out");
  QStringList opened;
  // What the user sees while the run works, taken when it offers the folder.
  bool commandsBlocked = false;

  void SetUp() override {
    Install("Default/Presenter.js", ReadFile(LEAFCAST_APP_DIR "/Default/Presenter.js"));
    Install("Default/Presenter.html", ReadFile(LEAFCAST_APP_DIR "/Default/Presenter.html"));
    Install("effectpreview/SlideShow.js", "// effect preview\n");
    InstallDefaultPictures();
    Install("Preview/Preview.exe", ReadFile(LEAFCAST_PLAYER_STANDIN));
    QFile::setPermissions(QString::fromStdString(AppDir() + "/Preview/Preview.exe"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    Install("book.ico", ReadFile(LEAFCAST_DEFAULT_ICON));
    QDir().mkpath(out);
    common::UiStrings[24] = "Open the folder?";
    common::UiStrings[25] = "Nothing to copy.";
  }

  Tfrmleafcast& StartPublishing() {
    Tfrmleafcast& form = StartWithBook();
    editor::GlobalSettings->PExeIconPath = AppDir() + "/book.ico";
    form.ShowFolder = [this, &form](const QString& folder) {
      opened << folder;
      commandsBlocked = !form.actOpenPDF->isEnabled() && !form.actPublish->isEnabled();
    };
    form.show();
    return form;
  }

  // Publish with these choices in the dialog; Yes to the offer of the folder.
  void Publish(Tfrmleafcast& form, const char* type) {
    WhenShown<TfrmPublish>([this, type](TfrmPublish& dialog) {
      dialog.findChild<QRadioButton*>(type)->setChecked(true);
      dialog.edtSavePath->setText(out);
      dialog.edtFileName->setText("book");
      dialog.edtHtmlTitle->setText("Annual report");
      dialog.btnOK->click();
    });
    FDialogs.MessageAnswers = {MessageAnswer::Yes};
    form.actPublish->trigger();
  }

  QString Work(const QString& relative) const { return QString::fromStdString(WorkDir()) + relative; }

  // Publishes an HTML book into `savePath`, Yes to every question; true when the dialog
  // refused the choice and stayed open (it is then cancelled).
  bool HtmlBookRefused(Tfrmleafcast& form, const QString& savePath) {
    bool refused = false;
    WhenShown<TfrmPublish>([&](TfrmPublish& dialog) {
      dialog.rbhtml->setChecked(true);
      dialog.edtSavePath->setText(savePath);
      dialog.edtFileName->setText("book");
      dialog.edtHtmlTitle->setText("Annual report");
      dialog.btnOK->click();
      refused = dialog.isVisible();
      if (refused) dialog.btnCancel->click();
    });
    FDialogs.MessageAnswers = {MessageAnswer::Yes};
    form.actPublish->trigger();
    return refused;
  }
};

TEST_F(PublishWindowTest, EachOutputHoldsTheAnnotatedBook) {
  Tfrmleafcast& form = StartPublishing();
  EXPECT_FALSE(form.pgc1->isTabVisible(form.pgc1->indexOf(form.tsCode)));
  const Names workBefore = Entries(Work(""));

  Publish(form, "rbhtml");
  const QString html = out + "/My Flash";
  Names expected = kBookFiles;
  expected.insert("files/userconfig/UserConfig.xml");
  const Names folder = FilesBelow(html);
  for (const QString& name : expected) EXPECT_TRUE(folder.count(name)) << name.toStdString();
  // The red box drawn on page 1 is burnt into its picture.
  const QColor box = lc::LoadPicture(html + "/files/normalpic/1.jpg").pixelColor(100, 100);
  EXPECT_GT(box.red(), 230);
  EXPECT_LT(box.green(), 30);
  EXPECT_TRUE(ReadBytes(html + "/book.html").contains("<title>Annual report</title>"));

  Publish(form, "rbzip");
  Names zip = ArchiveNames(ReadBytes(out + "/book.zip"));
  for (const QString& name : expected) EXPECT_TRUE(zip.count(name)) << name.toStdString();
  EXPECT_FALSE(zip.count("ExeConfig.xml"));

  Publish(form, "rbexe");
  const QByteArray exe = ReadBytes(out + "/book.exe");
  ASSERT_GT(exe.size(), 4);
  const quint32 trailer = qFromLittleEndian<quint32>(exe.constData() + exe.size() - 4);
  ASSERT_LE(trailer, quint32(exe.size()));
  Names packed = ArchiveNames(exe.mid(exe.size() - trailer, trailer - 4));
  for (const QString& name : expected) EXPECT_TRUE(packed.count(name)) << name.toStdString();
  EXPECT_TRUE(packed.count("ExeConfig.xml"));
  QProcess book;
  book.start(out + "/book.exe", {});
  ASSERT_TRUE(book.waitForFinished(60000));
  EXPECT_TRUE(book.readAllStandardOutput().startsWith("archive " + QByteArray::number(trailer - 4) + " "));

  EXPECT_EQ(opened, (QStringList{html, out, out}));
  EXPECT_TRUE(commandsBlocked);
  EXPECT_TRUE(form.actPublish->isEnabled());
  EXPECT_TRUE(form.pgc1->isTabVisible(form.pgc1->indexOf(form.tsCode)));
  EXPECT_EQ(form.pgc1->currentWidget(), form.tsCode);
  EXPECT_EQ(form.mmoCode->toPlainText(), EmbedCode());
  EXPECT_FALSE(QFileInfo::exists(Work("Publish")));
  EXPECT_FALSE(QFileInfo::exists(Work("files.zip")));
  // Nothing of the three runs is left in the working folder, the book's page included.
  EXPECT_EQ(Entries(Work("")), workBefore);
  ASSERT_EQ(FDialogs.Log.size(), 3u);
  EXPECT_EQ(FDialogs.Log[0].Text, "Open the folder?");
}

// The attachment files under files/attachment of a book.
Names AttachedFiles(const Names& book) {
  Names attached;
  for (const QString& name : book)
    if (name.startsWith("files/attachment/")) attached.insert(name.mid(17));
  return attached;
}

QStringList Pathnames(const QString& userConfig) {
  QStringList names;
  QFile file(userConfig);
  if (!file.open(QIODevice::ReadOnly)) return names;
  QXmlStreamReader xml(&file);
  while (xml.readNextStartElement() || !xml.atEnd())
    if (xml.isStartElement() && xml.name() == QLatin1String("Pathname")) names << xml.readElementText();
  return names;
}

// A book ships exactly the files its attachment rows name, each under its own name: not
// one the user removed after a preview, not the project's list of titles and paths, and
// not the demo's rows or files after an import replaced the demo's pages.
TEST_F(PublishWindowTest, EachOutputShipsOnlyTheAttachmentsTheRowsName) {
  WriteFile(FTemp / "2025/report.pdf", "this year");
  WriteFile(FTemp / "2024/report.pdf", "last year");
  WriteFile(FTemp / "old/removed.pdf", "removed");
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  Tfrmleafcast& form = Start();
  emit form.DemoRequested();
  ASSERT_EQ(form.lvAttach->topLevelItemCount(), 2);
  form.ResetBook();  // an import's reset
  AddBook(form);
  editor::GlobalSettings->PExeIconPath = AppDir() + "/book.ico";
  form.ShowFolder = [](const QString&) {};
  form.show();
  const auto attach = [&form](const char* title, const std::string& path) {
    auto* row = new QTreeWidgetItem(form.lvAttach);
    row->setText(0, title);
    row->setText(1, "file");
    row->setText(2, QString::fromStdString(path));
    form.AttachmentsChanged();
  };
  attach("This year", FTemp / "2025/report.pdf");
  attach("Last year", FTemp / "2024/report.pdf");
  attach("Removed", FTemp / "old/removed.pdf");
  // An opened project's list lies in the working folder's attachment folder.
  WriteFile(form.FAttachDir.toStdString() + "/Trip.txt", "This year|File|report.pdf\r\n");

  // Preview, then remove the third row.
  TRenderPassTarget preview = form.RenderPassTarget();
  RenderPagesForViewer(Work("Preview"), preview, TRenderPassKind::Preview);
  FreeProgressWindow();
  form.lvAttach->topLevelItem(2)->setSelected(true);
  form.actRemoveAttach->trigger();
  ASSERT_EQ(form.lvAttach->topLevelItemCount(), 2);

  const Names expected{"report.pdf", "report (2).pdf"};
  Publish(form, "rbhtml");
  const QString html = out + "/My Flash";
  EXPECT_EQ(AttachedFiles(FilesBelow(html)), expected);
  EXPECT_EQ(ReadBytes(html + "/files/attachment/report.pdf"), "this year");
  EXPECT_EQ(ReadBytes(html + "/files/attachment/report (2).pdf"), "last year");
  EXPECT_EQ(Pathnames(html + "/files/userconfig/UserConfig.xml"), (QStringList{"report.pdf", "report (2).pdf"}));

  Publish(form, "rbzip");
  EXPECT_EQ(AttachedFiles(ArchiveNames(ReadBytes(out + "/book.zip"))), expected);

  Publish(form, "rbexe");
  const QByteArray exe = ReadBytes(out + "/book.exe");
  ASSERT_GT(exe.size(), 4);
  const quint32 trailer = qFromLittleEndian<quint32>(exe.constData() + exe.size() - 4);
  ASSERT_LE(trailer, quint32(exe.size()));
  EXPECT_EQ(AttachedFiles(ArchiveNames(exe.mid(exe.size() - trailer, trailer - 4))), expected);
}

// A project folder as a save leaves it: `pages` white pictures named 1.jpg, 2.jpg, ..., and
// the narration "Slide k.mp3" on each page index k given.
QString MakeProject(const std::string& folder, int pages, const std::set<int>& narrated) {
  QString xml = "<leafcast>";
  for (int k = 0; k < pages; ++k) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const QString name = QString::number(k + 1) + ".jpg";
    QDir().mkpath(QString::fromStdString(folder + "/normalpic"));
    EXPECT_TRUE(picture.save(QString::fromStdString(folder + "/normalpic/") + name, "JPG"));
    QString sound;
    if (narrated.count(k)) {
      sound = QStringLiteral("%Path%/files/backgroundmusic/Slide %1.mp3").arg(k);
      WriteFile(folder + "/backgroundmusic/Slide " + std::to_string(k) + ".mp3", "narration " + std::to_string(k));
    }
    xml += "<Image Path=\"%Path%/files/normalpic/" + name + "\" PlayName=\"" + sound + "\" PlayTime=\"1\"/>";
  }
  const std::string name = fs::path(folder).filename().string();
  WriteFile(folder + "/" + name + ".xml", (xml + "</leafcast>").toStdString());
  return QString::fromStdString(folder + "/" + name + ".xml");
}

// The book's pictures, thumbnails, narrations and attached files in a published book.
Names MediaOf(const Names& book) {
  Names media;
  for (const QString& name : book)
    for (const char* folder : {"files/normalpic/", "files/modepic/", "files/backgroundmusic/", "files/attachment/"})
      if (name.startsWith(QLatin1String(folder)) && name.size() > qsizetype(strlen(folder))) media.insert(name);
  return media;
}

// A published book holds the files its rows name and no others: not the pages and
// thumbnails of a longer book opened before, not the narration of a removed page, and not
// the project's own attachment list in place of an attached file of the same name. Each
// road is taken as the user takes it, then the book goes out as HTML, ZIP and EXE.
TEST_F(PublishWindowTest, EachOutputShipsOnlyTheFilesOfItsOwnPages) {
  // Saving puts the project on the recent list, which is kept in the user's folder.
  const ScopedEnv config("XDG_CONFIG_HOME", (FTemp / "config").c_str());
  const std::string books = FTemp / "books";
  const QString five = MakeProject(books + "/Five", 5, {4});
  const QString three = MakeProject(books + "/Three", 3, {0});
  WriteFile(FTemp / "docs/Notes.txt", "my notes");
  struct Road {
    const char* name;
    std::function<void(Tfrmleafcast&)> take;
    Names media;
    std::map<QString, QByteArray> contents;
  };
  const auto open = [this](Tfrmleafcast& form, const QString& xml) {
    FDialogs.OpenAnswers.push_back({xml});
    form.actOpenProject->trigger();
    ASSERT_EQ(form.FProjectFile, xml);
  };
  const Names threePages{"files/normalpic/1.jpg", "files/normalpic/2.jpg", "files/normalpic/3.jpg",
                         "files/modepic/1.jpg",   "files/modepic/2.jpg",   "files/modepic/3.jpg"};
  Names threeNarrated = threePages;
  threeNarrated.insert("files/backgroundmusic/Slide 0.mp3");
  Names lastTwo{"files/normalpic/2.jpg", "files/normalpic/3.jpg", "files/modepic/2.jpg", "files/modepic/3.jpg"};
  Names noted = threeNarrated;
  noted.insert("files/attachment/Notes (2).txt");
  const Road roads[] = {
      {"a longer book, previewed, then a shorter one opened",
       [&](Tfrmleafcast& form) {
         open(form, five);
         TRenderPassTarget preview = form.RenderPassTarget();
         RenderPagesForViewer(Work("Preview"), preview, TRenderPassKind::Preview);
         FreeProgressWindow();
         open(form, three);
       },
       threeNarrated,
       {{"files/backgroundmusic/Slide 0.mp3", "narration 0"}}},
      {"the narrated page removed",
       [&](Tfrmleafcast& form) {
         open(form, three);
         form.activateWindow();
         form.ievMleft->selectWithoutEvent(0);
         form.ievMleft->setFocus();
         form.actRemoveLeft->trigger();
         ASSERT_EQ(form.ievMleft->imageCount(), 2);
       },
       lastTwo,
       {}},
      {"an attached file named as the list of the project it is saved in",
       [&](Tfrmleafcast& form) {
         open(form, three);
         auto* row = new QTreeWidgetItem(form.lvAttach);
         row->setText(0, "Notes");
         row->setText(1, "file");
         row->setText(2, QString::fromStdString(FTemp / "docs/Notes.txt"));
         form.AttachmentsChanged();
         FDialogs.SaveAnswers.push_back(QString::fromStdString(books + "/Notes.xml"));
         ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
         open(form, QString::fromStdString(books + "/Notes/Notes.xml"));
       },
       noted,
       {{"files/attachment/Notes (2).txt", "my notes"}}},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    Tfrmleafcast& form = Start();
    editor::GlobalSettings->PExeIconPath = AppDir() + "/book.ico";
    form.ShowFolder = [](const QString&) {};
    form.show();
    road.take(form);
    out = QString::fromStdString(FTemp / ("out/" + std::string(road.name)));
    QDir().mkpath(out);

    Publish(form, "rbhtml");
    const QString html = out + "/My Flash";
    EXPECT_EQ(MediaOf(FilesBelow(html)), road.media);
    for (const auto& [name, bytes] : road.contents)
      EXPECT_EQ(ReadBytes(html + "/" + name), bytes) << name.toStdString();

    Publish(form, "rbzip");
    EXPECT_EQ(MediaOf(ArchiveNames(ReadBytes(out + "/book.zip"))), road.media);

    Publish(form, "rbexe");
    const QByteArray exe = ReadBytes(out + "/book.exe");
    ASSERT_GT(exe.size(), 4);
    const quint32 trailer = qFromLittleEndian<quint32>(exe.constData() + exe.size() - 4);
    ASSERT_LE(trailer, quint32(exe.size()));
    EXPECT_EQ(MediaOf(ArchiveNames(exe.mid(exe.size() - trailer, trailer - 4))), road.media);
    Close();
    FDialogs.Log.clear();
  }
}

// On a full disk every output says so, naming the file, and the last book stays whole.
TEST_F(PublishWindowTest, AFullDiskSaysSoAndKeepsTheLastBook) {
  const SmallDisk disk(out.toStdString(), 24 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  Tfrmleafcast& form = StartPublishing();
  const char* types[] = {"rbhtml", "rbzip", "rbexe"};
  for (const char* type : types) Publish(form, type);
  std::map<QString, QByteArray> before;
  for (const QString& name : FilesBelow(out)) before[name] = ReadBytes(out + "/" + name);
  ASSERT_EQ(before.size(), FilesBelow(out + "/My Flash").size() + 2);
  {
    QFile filler(out + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(64 * 1024, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
  }
  // What is left is too little for any book.
  QFile(out + "/filler").resize(QFileInfo(out + "/filler").size() - 4096);
  before[QStringLiteral("filler")] = ReadBytes(out + "/filler");

  for (const char* type : types) {
    SCOPED_TRACE(type);
    FDialogs.Log.clear();
    Publish(form, type);
    ASSERT_FALSE(FDialogs.Log.empty());
    const QString message = FDialogs.Log.back().Text;
    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    EXPECT_TRUE(message.contains(out)) << message.toStdString();
    EXPECT_FALSE(message.contains("/.")) << "a hidden staged name: " << message.toStdString();
    std::map<QString, QByteArray> after;
    for (const QString& name : FilesBelow(out)) after[name] = ReadBytes(out + "/" + name);
    EXPECT_TRUE(after == before);
  }
}

TEST_F(PublishWindowTest, CancelLeavesTheWorkingFolderAndSettingsAlone) {
  Tfrmleafcast& form = StartPublishing();
  const Names before = FilesBelow(Work(""));
  editor::GlobalSettings->FlashName = "stored";
  WhenShown<TfrmPublish>([](TfrmPublish& dialog) {
    dialog.edtFileName->setText("typed");
    dialog.btnCancel->click();
  });
  form.lblShow->setText("status");
  form.actPublish->trigger();
  EXPECT_EQ(FilesBelow(Work("")), before);
  EXPECT_EQ(editor::GlobalSettings->FlashName, "stored");
  EXPECT_TRUE(form.lblShow->text().isEmpty());
  EXPECT_TRUE(FDialogs.Log.empty());
  EXPECT_FALSE(form.pgc1->isTabVisible(form.pgc1->indexOf(form.tsCode)));
}

TEST_F(PublishWindowTest, APageThatCannotBeRenderedEndsTheRunAndKeepsTheOldBook) {
  Tfrmleafcast& form = StartPublishing();
  Publish(form, "rbhtml");
  const Names published = FilesBelow(out + "/My Flash");
  QFile::remove(form.FNormalPicDir + "/2.jpg");
  FDialogs.Log.clear();
  Publish(form, "rbhtml");  // Yes to replacing the book, which the run then cannot do
  ASSERT_EQ(FDialogs.Log.size(), 2u);
  EXPECT_EQ(FDialogs.Log[0].Buttons, MessageButtons::YesNo);
  EXPECT_TRUE(FDialogs.Log[1].Text.contains("2.jpg")) << FDialogs.Log[1].Text.toStdString();
  EXPECT_EQ(FDialogs.Log[1].Caption, kAppTitle);
  EXPECT_EQ(FDialogs.Log[1].Icon, MessageIcon::Error);
  EXPECT_EQ(FilesBelow(out + "/My Flash"), published);
  EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"My Flash"});
  EXPECT_FALSE(QFileInfo::exists(Work("Publish")));
  EXPECT_TRUE(form.actPublish->isEnabled());
  EXPECT_EQ(opened.size(), 1);
}

TEST_F(PublishWindowTest, CopyPutsTheEmbedCodeOnTheClipboard) {
  Tfrmleafcast& form = StartPublishing();
  form.btnCopy->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), EmbedCode());
  EXPECT_TRUE(FDialogs.Log.empty());

  form.mmoCode->setPlainText(" \n ");
  form.btnCopy->click();
  ASSERT_EQ(FDialogs.Log.size(), 1u);
  EXPECT_EQ(FDialogs.Log[0].Text, "Nothing to copy.");
  EXPECT_EQ(FDialogs.Log[0].Icon, MessageIcon::Information);
}

// The published folder plays in a browser, opened from disk and from a web server, both as
// the book's own page and inside a page of the user's that holds the embed code.
TEST_F(PublishWindowTest, ThePublishedBookPlaysInABrowserAlsoFromTheEmbedCode) {
  Tfrmleafcast& form = StartPublishing();
  Publish(form, "rbhtml");
  const QString folder = out + "/My Flash";
  QFile page(folder + "/mine.html");
  ASSERT_TRUE(page.open(QIODevice::WriteOnly));
  page.write("<!DOCTYPE html><html><head><title>Mine</title></head><body><h1>My own page</h1>\n" +
             form.mmoCode->toPlainText().toUtf8() + "\n<p>Text after the book</p></body></html>\n");
  page.close();
  LocalHttpServer server(folder);
  ASSERT_TRUE(server.listening());

  struct Way {
    const char* name;
    QUrl url;
    bool embedded;
  };
  const Way ways[] = {{"book page from disk", QUrl::fromLocalFile(folder + "/book.html"), false},
                      {"book page over HTTP", server.url("book.html"), false},
                      {"embed code from disk", QUrl::fromLocalFile(folder + "/mine.html"), true},
                      {"embed code over HTTP", server.url("mine.html"), true}};
  for (const Way& way : ways) {
    ViewerHarness viewer;
    if (way.url.isLocalFile()) viewer.RefuseLocalFileReads();
    ASSERT_TRUE(viewer.LoadUrl(way.url)) << way.name;
    // A loaded machine may start the web engine slowly; the page is still expected to play.
    ASSERT_TRUE(viewer.WaitFor("window.LeafcastViewer && LeafcastViewer.state && LeafcastViewer.state().ready", 60000))
        << way.name << viewer.Errors().join("\n").toStdString();
    viewer.Eval("LeafcastViewer.pause()");
    EXPECT_EQ(viewer.Eval("document.querySelector('.lcv-counter').textContent").toString(), "1 / 2") << way.name;
    EXPECT_TRUE(viewer.WaitFor("document.querySelector('.lcv-leaf[data-page=\"1\"] img').naturalWidth === 400", 60000))
        << way.name;
    if (way.embedded) {
      // The viewer draws inside the element of the embed code, not over the user's page.
      EXPECT_TRUE(viewer.Eval("document.querySelector('.lcv-presenter').closest('#Presente') !== null").toBool())
          << way.name;
      EXPECT_GE(viewer.Eval("document.getElementById('Presente').offsetHeight").toInt(), 600) << way.name;
      EXPECT_EQ(viewer.Eval("document.querySelector('h1').textContent").toString(), "My own page");
    }
    EXPECT_TRUE(viewer.Errors().isEmpty()) << way.name << viewer.Errors().join("\n").toStdString();
  }
}

}  // namespace

// An HTML book replaces its "My Flash" folder as a whole. When that folder holds the open
// project, or the working folder with the book being edited, the user's Yes to the
// question must not cost them: the run is refused, naming the folder, and nothing goes.
struct KeptFolderCase {
  const char* name;
  const char* project;   // Save Project As answer below the temporary folder; empty: none
  const char* savePath;  // below the temporary folder
  const char* dataHome;  // below the temporary folder; empty: the fixture's own
};

class PublishKeptFolderTest : public PublishWindowTest, public ::testing::WithParamInterface<KeptFolderCase> {};

TEST_P(PublishKeptFolderTest, IsNeverReplaced) {
  const KeptFolderCase& c = GetParam();
  std::optional<ScopedEnv> data;
  if (*c.dataHome) data.emplace("XDG_DATA_HOME", (FTemp / c.dataHome).c_str());
  fs::create_directory_symlink(FTemp / "out", FTemp / "linked-out");
  common::UiStrings[31] = "Replace it?";
  common::UiStrings[71] = "Kept: \"%s\"";
  Tfrmleafcast& form = StartPublishing();
  QString project;
  if (*c.project) {
    FDialogs.SaveAnswers.push_back(QString::fromStdString(FTemp / c.project));
    ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
    project = form.FProjectFile;
    ASSERT_TRUE(QFileInfo(project).isFile());
  } else {
    WriteFile(FTemp / "out/My Flash/old.html", "an earlier book");
  }
  const QString savePath = QString::fromStdString(FTemp / c.savePath);
  const QString myFlash = savePath + "/My Flash";
  ASSERT_TRUE(QFileInfo(myFlash).isDir());
  const QByteArray projectBytes = project.isEmpty() ? QByteArray() : ReadBytes(project);
  const std::set<std::string> pages = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(form.FNormalPicDir.toStdString()))
      names.insert(entry.path().filename().string());
    return names;
  }();

  FDialogs.Log.clear();
  EXPECT_TRUE(HtmlBookRefused(form, savePath));
  ASSERT_EQ(FDialogs.Log.size(), 2u);
  EXPECT_EQ(FDialogs.Log[0].Text, "Replace it?");
  EXPECT_EQ(FDialogs.Log[1].Text, "Kept: \"" + myFlash + "\"");
  EXPECT_TRUE(opened.isEmpty());
  if (!project.isEmpty())
    EXPECT_EQ(ReadBytes(project), projectBytes);
  else
    EXPECT_EQ(ReadFile(FTemp / "out/My Flash/old.html"), "an earlier book");
  EXPECT_FALSE(QFileInfo::exists(myFlash + "/book.html"));
  std::set<std::string> after;
  for (const auto& entry : fs::directory_iterator(form.FNormalPicDir.toStdString()))
    after.insert(entry.path().filename().string());
  EXPECT_EQ(after, pages);
  Close();
}

INSTANTIATE_TEST_SUITE_P(
    PublishWindowTest, PublishKeptFolderTest,
    ::testing::Values(KeptFolderCase{"ProjectInside", "out/My Flash/Trip.xml", "out", ""},
                      KeptFolderCase{"ProjectFolderItself", "out/My Flash.xml", "out", ""},
                      KeptFolderCase{"ThroughALinkedSavePath", "out/My Flash/Trip.xml", "linked-out", ""},
                      KeptFolderCase{"WorkingFolderInside", "", "out", "out/My Flash/data"}),
    [](const ::testing::TestParamInfo<KeptFolderCase>& info) { return std::string(info.param.name); });

// A book published into the working folder goes when the editor closes, and one among the
// open project's pictures or files goes at the project's next save: such a save path is
// refused by name before anything is asked or written. Beside the project's parts it is not.
TEST_F(PublishWindowTest, ABookIsPublishedOnlyWhereTheEditorTakesNothingAway) {
  common::UiStrings[31] = "Replace it?";
  common::UiStrings[86] = "Lost there: \"%s\"";
  Tfrmleafcast& form = StartPublishing();
  FDialogs.SaveAnswers.push_back(QString::fromStdString(FTemp / "books/Trip.xml"));
  ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  const struct {
    const char* name;
    QString savePath;
    bool published;
  } cases[] = {
      {"the working folder", QString::fromStdString(WorkDir()), false},
      {"the working picture folder", form.FNormalPicDir, false},
      {"the open project's logo folder", QString::fromStdString(FTemp / "books/Trip/logo"), false},
      {"the open project's own folder", QString::fromStdString(FTemp / "books/Trip"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FDialogs.Log.clear();
    opened.clear();
    EXPECT_EQ(HtmlBookRefused(form, c.savePath), !c.published);
    EXPECT_EQ(QFileInfo::exists(c.savePath + "/My Flash"), c.published);
    if (!c.published) {
      ASSERT_EQ(FDialogs.Log.size(), 1u);
      EXPECT_EQ(FDialogs.Log[0].Text, "Lost there: \"" + c.savePath + "\"");
      EXPECT_TRUE(opened.isEmpty());
    }
  }
  Close();
}

// A project edited by hand or by another tool may have pages that name one picture (here
// rows 1, 1, 2, 3 and 1). Each page is its own page all the same: it can be shown and edited
// alone, and removing one of them takes nothing from the others, so the book is then saved
// and published whole.
TEST_F(PublishWindowTest, PagesThatSharedAPictureAreSavedAndPublishedAfterOneIsRemoved) {
  const QString project = QString::fromStdString(FTemp / "shared");
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
  for (int i = 0; i < 3; ++i) {
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(colours[i]);
    QDir().mkpath(project + "/normalpic");
    ASSERT_TRUE(picture.save(project + QStringLiteral("/normalpic/%1.jpg").arg(i + 1), "JPG", 100));
  }
  QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><leafcast>";
  const int rows[] = {1, 1, 2, 3, 1};
  for (int row = 0; row < 5; ++row)
    xml += "<Image Path=\"%Path%/files/normalpic/" + QByteArray::number(rows[row]) + ".jpg\" Description=\"" +
           ("row " + QByteArray::number(row + 1)).toBase64() + "\"/>";
  xml += "</leafcast>\n";
  WriteFile(project.toStdString() + "/Shared.xml", xml.toStdString());

  Tfrmleafcast& form = StartPublishing();
  FDialogs.MessageAnswers = {MessageAnswer::No};  // the imported book is not kept
  FDialogs.OpenAnswers.push_back({project + "/Shared.xml"});
  form.actOpenProject->trigger();
  ASSERT_EQ(form.FStepList.StepCount(), 5);
  QSet<QString> pictures;
  for (int i = 0; i < 5; ++i) pictures << form.FStepList.GetStep(i)->FPath;
  EXPECT_EQ(pictures.size(), 5);
  form.ievMleft->selectWithoutEvent(4);
  emit form.ievMleft->imageSelect(4);
  EXPECT_EQ(form.FCurrentStep, form.FStepList.GetStep(4));
  EXPECT_EQ(form.mmoDescription->toPlainText(), "row 5");

  form.activateWindow();
  form.ievMleft->selectWithoutEvent(0);
  form.ievMleft->setFocus();
  form.actRemoveLeft->trigger();
  ASSERT_EQ(form.FStepList.StepCount(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(QFileInfo(form.FStepList.GetStep(i)->FPath).isFile()) << i;

  FDialogs.Log.clear();
  EXPECT_TRUE(form.projectCommands->actSaveProjectExecute());
  EXPECT_TRUE(FDialogs.Log.empty()) << FDialogs.Log.front().Text.toStdString();
  EXPECT_EQ(Entries(project + "/normalpic").size(), 4u);

  Publish(form, "rbhtml");
  ASSERT_EQ(FDialogs.Log.size(), 1u);
  EXPECT_EQ(FDialogs.Log[0].Text, "Open the folder?");
  const Names book = FilesBelow(out + "/My Flash");
  Names published;
  for (const QString& name : book)
    if (name.startsWith("files/normalpic/")) published.insert(name);
  ASSERT_EQ(published.size(), 4u);
  // The last page, row 5, shows the red picture of row 1 it was made with.
  const QString last = out + "/My Flash/files/normalpic/" + QFileInfo(form.FStepList.GetStep(3)->FPath).fileName();
  EXPECT_GT(lc::LoadPicture(last).pixelColor(200, 150).red(), 230);
  Close();
}

// However far an EXE book gets before the disk is full (the player's copy, its icon, the
// archive after it), the message names the user's own file and the system's reason, never
// the hidden copy it was made as, and the last book stays.
TEST_F(PublishWindowTest, AnExeBookOnAFullDiskNamesTheUsersFileAndTheReason) {
  const SmallDisk disk(out.toStdString(), 24 * 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  Tfrmleafcast& form = StartPublishing();
  Publish(form, "rbexe");
  const QByteArray lastBook = ReadBytes(out + "/book.exe");
  const qint64 player = QFileInfo(QString::fromStdString(AppDir() + "/Preview/Preview.exe")).size();
  ASSERT_GT(lastBook.size(), player + 32 * 1024) << "the archive must be large enough to be cut short";
  const struct {
    const char* name;
    qint64 room;  // bytes left on the disk
  } cases[] = {
      {"no room for the player", player / 2},
      {"room for the player, not the archive", player + (lastBook.size() - player) / 2},
      {"room for all but the trailer", lastBook.size() - 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      QFile filler(out + "/filler");
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Truncate));
      const QByteArray block(64 * 1024, 'x');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
    }
    QFile(out + "/filler").resize(std::max<qint64>(0, QFileInfo(out + "/filler").size() - c.room));
    FDialogs.Log.clear();
    Publish(form, "rbexe");
    ASSERT_FALSE(FDialogs.Log.empty());
    const QString message = FDialogs.Log.back().Text;
    EXPECT_TRUE(message.contains("No space left on device")) << message.toStdString();
    EXPECT_TRUE(message.contains("\"" + out + "/book.exe\"")) << message.toStdString();
    EXPECT_FALSE(message.contains(".book.exe")) << message.toStdString();
    EXPECT_EQ(ReadBytes(out + "/book.exe"), lastBook);
    EXPECT_EQ(FilesBelow(out), (Names{"book.exe", "filler"}));
    QFile::remove(out + "/filler");
  }
}

// The pass remakes the thumbnails in the working folder and copies its folders into the
// book: a link put in place of one of them is neither written through nor shipped. The
// run stops before its first write, naming the link.
TEST_F(PublishWindowTest, ALinkInTheWorkingFolderStopsTheRunBeforeItWrites) {
  Tfrmleafcast& form = StartPublishing();
  for (const char* folder : {"files/modepic", "files/logo", "files/userconfig"}) {
    SCOPED_TRACE(folder);
    const QString elsewhere = QString::fromStdString(FTemp / "elsewhere") + "-" + QString(folder).section('/', 1);
    WriteFile((elsewhere + "/private.txt").toStdString(), "private");
    const QString link = Work(folder);
    fs::remove_all(link.toStdString());
    fs::create_directory_symlink(elsewhere.toStdString(), link.toStdString());
    FDialogs.Log.clear();
    opened.clear();

    Publish(form, "rbzip");

    ASSERT_FALSE(FDialogs.Log.empty());
    const QString message = FDialogs.Log.back().Text;
    EXPECT_TRUE(message.contains("\"" + link + "\"")) << message.toStdString();
    EXPECT_TRUE(message.contains("symbolic link")) << message.toStdString();
    EXPECT_EQ(FilesBelow(elsewhere), Names{"private.txt"});
    EXPECT_FALSE(QFileInfo::exists(out + "/book.zip"));
    EXPECT_TRUE(opened.isEmpty());
    fs::remove(link.toStdString());
    fs::create_directory(link.toStdString());
  }
}
