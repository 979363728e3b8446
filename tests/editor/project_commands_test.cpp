/*
 * Runs the project commands of the main window (Save As, Save, Open, Reopen from the history menu
 * and the demo) with dialogs that answer from scripted queues. Each test queues save, open and
 * message answers in FDialogs and runs a command. It then reads FDialogs.Log through Asked() to
 * see which dialogs and message texts came up, and in what order. Saving to books/X.xml gives a
 * project at books/X/X.xml, with the folders normalpic, backgroundmusic, logo and attachment
 * beside the file. The tests check those files on disk, the step list, the thumbnail list, the
 * attachment rows and the window title.
 */
#include "editor/book/project_file.h"
#include "editor/history_files.h"
#include "editor/project_commands.h"
#include "editor/project_folder.h"
#include "common/ui_strings.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/main_window_fixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSlider>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A started main window whose recent-projects file lives in the test's own folder, with
// message texts that tell which UI string a box showed.
class ProjectCommandsTest : public MainWindowFixture {
protected:
  // XDG_CONFIG_HOME points into the test's folder for the fixture's life. UI strings 11, 14, 16,
  // 17, 18 and 31 become "UI n", so a box shows up in Asked() as, for example, "UI 17 @ UI 11".
  ProjectCommandsTest() : FConfig("XDG_CONFIG_HOME", (FTemp / "config").c_str()) {
    for (int i : {11, 14, 16, 17, 18, 31})
      common::UiStrings[std::size_t(i)] = "UI " + std::to_string(i);
  }
  // Every UI string is cleared, not only the six that were set, so no text carries over into the
  // next test.
  ~ProjectCommandsTest() override {
    for (std::string& text : common::UiStrings)
      text.clear();
  }

  Tfrmleafcast& StartShown() {
    Tfrmleafcast& form = Start();
    form.show();
    return form;
  }

  // A page with a picture in the working folder, its step and its thumbnail.
  std::shared_ptr<lc::TStepItems> AddPage(Tfrmleafcast& form, const QString& name) {
    // Writes a 64 x 48 white JPG into the working page folder, then adds a step that points to it
    // and appends its thumbnail. This keeps the step list and the thumbnail list the same length.
    // The step is returned so that a test can fill in its fields before saving.
    const QString path = form.FNormalPicDir + QLatin1Char('/') + name;
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    EXPECT_TRUE(picture.save(path, "JPG"));
    auto step = std::make_shared<lc::TStepItems>();
    step->FPath = path;
    form.FStepList.AddStep(step);
    form.ievMleft->appendImage(path);
    return step;
  }

  static void AddAttachment(Tfrmleafcast& form, const QString& title, const QString& type, const QString& path) {
    // The tree widget lvAttach takes the item as its parent. Its columns are title, type and path.
    auto* item = new QTreeWidgetItem(form.lvAttach);
    item->setText(0, title);
    item->setText(1, type);
    item->setText(2, path);
  }

  static QStringList Attachments(const Tfrmleafcast& form) {
    QStringList rows;
    for (int i = 0; i < form.lvAttach->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = form.lvAttach->topLevelItem(i);
      // Each row reads "title / type / path", the form the expectations are written in.
      rows << item->text(0) + " / " + item->text(1) + " / " + item->text(2);
    }
    return rows;
  }

  // Joins FTemp and the relative path with std::filesystem's operator/.
  QString Path(const std::string& relative) const { return QString::fromStdString(FTemp / relative); }

  QStringList Asked() const {
    QStringList texts;
    // A message becomes "text @ caption", a save dialog becomes "save dialog", and any other kind
    // becomes "open dialog".
    for (const ScriptedDialogs::Asked& asked : FDialogs.Log)
      texts << (asked.What == ScriptedDialogs::Kind::Message ? asked.Text + " @ " + asked.Caption
                : asked.What == ScriptedDialogs::Kind::SaveFile ? QStringLiteral("save dialog")
                                                                : QStringLiteral("open dialog"));
    return texts;
  }

  // Saves a one-page book as the project books/Trip/Trip.xml.
  QString SaveTrip(Tfrmleafcast& form) {
    // A page is added only to an empty list, because a save needs at least one page with a
    // picture.
    if (form.ievMleft->imageCount() == 0)
      AddPage(form, "1.jpg");
    // The answer books/Trip.xml yields books/Trip/Trip.xml, since the project gets a folder named
    // after its file. The log is cleared so that callers see only what comes after.
    FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
    EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
    FDialogs.Log.clear();
    return Path("books/Trip/Trip.xml");
  }

  ScopedEnv FConfig;
};

TEST_F(ProjectCommandsTest, ABookComesBackWhole) {
  Tfrmleafcast& form = StartShown();
  auto first = AddPage(form, "1.jpg");
  auto second = AddPage(form, "2.jpg");
  // The text holds umlauts, a newline, the XML specials < & and a quote, and | and \. The round
  // trip shows that all of them come back unchanged.
  first->FDescription = QStringLiteral("Zeile eins \u00e4\u00f6\u00fc\nline <two> & \"three\" | \\");
  first->FEffectIndex = 7;
  first->FTransitionTime = 4;
  first->FRetainTime = 9;
  // Coordinates are strings, one of them negative ("-2"). After reopening, left, right and the end
  // shape are compared.
  auto arrow = std::make_shared<lc::TvectItem>();
  arrow->FKind = 1;
  arrow->FEndShape = 2;
  arrow->FLeft = "40";
  arrow->FTop = "30";
  arrow->FRight = "-2";
  arrow->FBottom = "0";
  arrow->FFontHeight = "0";
  arrow->FLineWidth = "4";
  arrow->FLineColor = 255;
  first->AddVect(arrow);
  auto note = std::make_shared<lc::TvectItem>();
  note->FKind = 10;
  note->FText = QStringLiteral("Remark\n\u6f22\u5b57");
  note->FLeft = note->FTop = "1";
  note->FRight = note->FBottom = "20";
  note->FFontHeight = "18";
  note->FLineWidth = "1";
  second->AddVect(note);
  // The narration lies in the working music folder. Its content, "narration", is read back after
  // reopening.
  second->FPlayName = form.FMusicDir + "/2.mp3";
  second->FPlayTime = 5;
  WriteFile((form.FMusicDir + "/2.mp3").toStdString(), "narration");
  WriteFile((form.FLogoDir + "/logo.jpg").toStdString(), "logo");
  WriteFile(Path("docs/Plan \"B\" | final.txt").toStdString(), "plan");
  // Titles and paths carry |, quotes and backslashes. An attachment file writes its rows as
  // title|type|path lines (see Empty.txt below), so these values must survive that format.
  AddAttachment(form, "Home | \"start\"", "link", "https://www.example.com/a|b");
  AddAttachment(form, "Plan \\ B", "file", Path("docs/Plan \"B\" | final.txt"));
  form.FModified = true;

  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  const std::string project = FTemp / "books/Trip/";
  // Every part of the book has to be copied into the project folder.
  for (const char* file : {"Trip.xml", "normalpic/1.jpg", "normalpic/2.jpg", "backgroundmusic/2.mp3",
                           "logo/logo.jpg", "attachment/Trip.txt", "attachment/Plan \"B\" | final.txt"})
    EXPECT_TRUE(fs::is_regular_file(project + file)) << file;
  EXPECT_EQ(form.FProjectFile, Path("books/Trip/Trip.xml"));
  EXPECT_TRUE(form.FHasProjectFile);
  EXPECT_FALSE(form.FModified);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - Trip.xml"));

  // A new run of the editor reopens it from the Reopen menu.
  FDialogs.Log.clear();
  // The new window starts with no thumbnails, so everything after this comes from the file through
  // the Reopen entry, whose text is "&1 " followed by the path.
  Close();
  Tfrmleafcast& again = StartShown();
  EXPECT_EQ(again.ievMleft->imageCount(), 0);
  QAction* entry = nullptr;
  for (QAction* action : again.mniReopen1->actions())
    if (action->text() == "&1 " + Path("books/Trip/Trip.xml"))
      entry = action;
  ASSERT_NE(entry, nullptr);
  // Reopening has to select page 0, and do it exactly once.
  QSignalSpy shown(again.ievMleft, &lc::ThumbListView::imageSelect);
  entry->trigger();

  ASSERT_EQ(again.FStepList.StepCount(), 2);
  const lc::TStepItems& page1 = *again.FStepList.GetStep(0);
  const lc::TStepItems& page2 = *again.FStepList.GetStep(1);
  EXPECT_EQ(page1.FPath, again.FNormalPicDir + "/1.jpg");
  EXPECT_EQ(page1.FDescription, first->FDescription);
  EXPECT_EQ((std::vector<int>{page1.FEffectIndex, page1.FTransitionTime, page1.FRetainTime}),
            (std::vector<int>{7, 4, 9}));
  ASSERT_EQ(page1.VectCount(), 1);
  EXPECT_EQ((QStringList{page1.GetVect(0)->FLeft, page1.GetVect(0)->FRight}), (QStringList{"40", "-2"}));
  EXPECT_EQ(page1.GetVect(0)->FEndShape, 2);
  ASSERT_EQ(page2.VectCount(), 1);
  EXPECT_EQ(page2.GetVect(0)->FText, note->FText);
  EXPECT_EQ(page2.FPlayName, again.FMusicDir + "/2.mp3");
  EXPECT_EQ(page2.FPlayTime, 5);
  EXPECT_EQ(ReadFile((again.FMusicDir + "/2.mp3").toStdString()), "narration");
  EXPECT_EQ(ReadFile((again.FLogoDir + "/logo.jpg").toStdString()), "logo");

  ASSERT_EQ(again.ievMleft->imageCount(), 2);
  EXPECT_EQ(again.ievMleft->item(1).infoText, QStringLiteral("Page 2"));
  EXPECT_EQ(again.ievMleft->imageFileName(0), page1.FPath);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown.at(0).at(0).toInt(), 0);
  EXPECT_EQ(Attachments(again),
            (QStringList{"Home | \"start\" / link / https://www.example.com/a|b",
                         "Plan \\ B / file / " + again.FAttachDir + "/Plan \"B\" | final.txt"}));
  EXPECT_EQ(ReadFile((again.FAttachDir + "/Plan \"B\" | final.txt").toStdString()), "plan");
  EXPECT_TRUE(again.FHasProjectFile);
  EXPECT_FALSE(again.FModified);
  EXPECT_EQ(again.FProjectFile, Path("books/Trip/Trip.xml"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("Leafcast - Trip.xml"));
  // Neither the save nor the reopen may have shown a dialog or a message.
  EXPECT_TRUE(Asked().isEmpty()) << Asked().join(", ").toStdString();
}

TEST_F(ProjectCommandsTest, SaveAsIntoAnExistingFolderAsksAndReplacesOnlyTheProject) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  WriteFile(FTemp / "books/Trip/notes of mine.txt", "mine");
  WriteFile(FTemp / "books/Trip/normalpic/old.jpg", "old page");

  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  // The folder exists, so UI 31 asks Yes/No. Answering No writes nothing and keeps old.jpg, yet
  // the history already shows the chosen path.
  FDialogs.MessageAnswers.push_back(MessageAnswer::No);
  EXPECT_FALSE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_EQ(Asked(), (QStringList{"save dialog", "UI 31 @ Leafcast"}));
  EXPECT_EQ(FDialogs.Log.back().Buttons, MessageButtons::YesNo);
  EXPECT_FALSE(fs::exists(FTemp / "books/Trip/Trip.xml"));
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/old.jpg"));
  EXPECT_FALSE(form.FHasProjectFile);
  EXPECT_EQ(form.historyfile->ShownFiles(), QStringList{Path("books/Trip/Trip.xml")});

  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  // Answering Yes replaces the normalpic folder whole, so old.jpg is gone, while the user's own
  // file beside it stays. The loop then checks that no entry starting with a dot is left behind.
  EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/Trip.xml"));
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/1.jpg"));
  EXPECT_FALSE(fs::exists(FTemp / "books/Trip/normalpic/old.jpg"));
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/notes of mine.txt"), "mine");
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::directory_iterator(FTemp / "books/Trip"))
    if (entry.path().filename().string().front() == '.')
      leftovers.push_back(entry.path().filename().string());
  EXPECT_TRUE(leftovers.empty());
}

TEST_F(ProjectCommandsTest, SaveKeepsTheLastCopyWhenTheNewOneCannotBeMade) {
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  const std::string before = ReadFile(xml.toStdString());
  AddPage(form, "2.jpg");
  form.FModified = true;

  // The copy of the picture folder fails: the folder has become a link.
  const std::string pictures = form.FNormalPicDir.toStdString();
  // The picture folder is swapped for a link to where it was moved, so Save throws. The XML keeps
  // its earlier bytes, 1.jpg stays, 2.jpg is not added and FModified stays true. Once the folder
  // is back, the same Save succeeds.
  fs::rename(pictures, FTemp / "moved");
  fs::create_directory_symlink(FTemp / "moved", pictures);
  EXPECT_THROW(form.projectCommands->actSaveProjectExecute(), lc::ProjectFileError);
  EXPECT_TRUE(form.FModified);
  EXPECT_EQ(ReadFile(xml.toStdString()), before);
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/1.jpg"));
  EXPECT_FALSE(fs::exists(FTemp / "books/Trip/normalpic/2.jpg"));

  fs::remove(pictures);
  fs::rename(FTemp / "moved", pictures);
  EXPECT_TRUE(form.projectCommands->actSaveProjectExecute());
  EXPECT_FALSE(form.FModified);
  EXPECT_NE(ReadFile(xml.toStdString()), before);
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/2.jpg"));
}

TEST_F(ProjectCommandsTest, APartThatCannotBePutInPlaceBringsTheOldPartsBack) {
  WriteFile(FTemp / "p/logo/old.jpg", "old logo");
  WriteFile(FTemp / "p/Trip.xml", "old xml");
  WriteFile(FTemp / "stage/logo/new.jpg", "new logo");
  WriteFile(FTemp / "stage/Trip.xml", "new xml");
  // The stage has no normalpic, so the replacement throws, and logo and Trip.xml must keep their
  // old content. After normalpic is staged, all three parts are replaced, p is not empty, and no
  // entry starting with a dot remains.
  EXPECT_THROW(ReplaceFolderParts(Path("p"), Path("stage"), {"logo", "normalpic", "Trip.xml"}),
               lc::ProjectFileError);
  EXPECT_EQ(ReadFile(FTemp / "p/logo/old.jpg"), "old logo");
  EXPECT_FALSE(fs::exists(FTemp / "p/logo/new.jpg"));
  EXPECT_EQ(ReadFile(FTemp / "p/Trip.xml"), "old xml");

  WriteFile(FTemp / "stage/normalpic/1.jpg", "page");
  ReplaceFolderParts(Path("p"), Path("stage"), {"logo", "normalpic", "Trip.xml"});
  EXPECT_EQ(ReadFile(FTemp / "p/logo/new.jpg"), "new logo");
  EXPECT_FALSE(fs::exists(FTemp / "p/logo/old.jpg"));
  EXPECT_EQ(ReadFile(FTemp / "p/Trip.xml"), "new xml");
  EXPECT_EQ(fs::directory_iterator(FTemp / "p") != fs::directory_iterator(), true);
  for (const auto& entry : fs::directory_iterator(FTemp / "p"))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(ProjectCommandsTest, SavingNeedsAPictureOnEveryPage) {
  Tfrmleafcast& form = StartShown();
  SaveTrip(form);
  // A thumbnail with an empty path is a page without a picture. Save then warns with UI 16 under
  // the window title and writes nothing.
  form.ievMleft->appendImage(QString());
  EXPECT_FALSE(form.projectCommands->actSaveProjectExecute());
  EXPECT_EQ(Asked(), QStringList{"UI 16 @ Leafcast - Trip.xml"});
  EXPECT_EQ(FDialogs.Log.back().Icon, MessageIcon::Warning);

  FDialogs.Log.clear();
  FDialogs.SaveAnswers.push_back(Path("books/Other.xml"));
  // Save As still shows its dialog, opened in books beside the known project, but it refuses
  // afterwards and makes no books/Other folder.
  EXPECT_FALSE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_EQ(Asked(), QStringList{"save dialog"});
  EXPECT_EQ(FDialogs.Log.back().File.Folder, Path("books")) << "the dialog opens beside the project";
  EXPECT_FALSE(fs::exists(FTemp / "books/Other"));
}

TEST_F(ProjectCommandsTest, SaveWithoutAProjectAsksForOne) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  // Without a project file, Save falls through to the save dialog. With no answer queued it
  // returns false, and still no project is known.
  EXPECT_FALSE(form.projectCommands->actSaveProjectExecute());
  EXPECT_EQ(Asked(), QStringList{"save dialog"});
  EXPECT_FALSE(form.FHasProjectFile);
}

TEST_F(ProjectCommandsTest, AnswersToSaveBeforeOpening) {
  struct Case {
    const char* name;
    bool modified;
    bool knownProject;
    std::vector<MessageAnswer> answers;
    std::vector<QString> saveAs; // answers of a save dialog
    QStringList asked;
    bool opened;
  };
  const QString other = Path("books/Other/Other.xml");
  // Unchanged: the open dialog comes straight away. Modified: UI 17 asks first. Cancel keeps the
  // book. No opens without saving. Yes saves Trip first, then opens. When no project is known, Yes
  // leads to the save dialog, and an empty answer there stops everything.
  const Case cases[] = {
      {"unchanged: no question", false, true, {}, {}, {"open dialog"}, true},
      {"cancel", true, true, {MessageAnswer::Cancel}, {}, {"UI 17 @ Leafcast - Trip.xml"}, false},
      {"no", true, true, {MessageAnswer::No}, {}, {"UI 17 @ Leafcast - Trip.xml", "open dialog"}, true},
      {"yes saves first", true, true, {MessageAnswer::Yes}, {}, {"UI 17 @ Leafcast - Trip.xml", "open dialog"}, true},
      {"yes but save as cancelled", true, false, {MessageAnswer::Yes}, {QString()},
       {"UI 17 @ Leafcast - Trip.xml", "save dialog"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tfrmleafcast& form = StartShown();
    // The other project: one page.
    if (!fs::exists(other.toStdString())) {
      AddPage(form, "9.jpg");
      FDialogs.SaveAnswers.push_back(Path("books/Other.xml"));
      ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
      Close();
      Start().show();
    }
    // FForm is the started window, taken again because the restart above may have replaced form.
    Tfrmleafcast& current = *FForm;
    SaveTrip(current);
    AddPage(current, "2.jpg");
    // Both flags are set after SaveTrip. FHasProjectFile false sends the last case's Yes to Save
    // As.
    current.FModified = c.modified;
    current.FHasProjectFile = c.knownProject;
    for (MessageAnswer answer : c.answers)
      FDialogs.MessageAnswers.push_back(answer);
    for (const QString& answer : c.saveAs)
      FDialogs.SaveAnswers.push_back(answer);
    FDialogs.OpenAnswers.push_back({other});

    current.actOpenProject->trigger();
    EXPECT_EQ(Asked(), c.asked);
    // Other has one page and Trip has two, so the counts tell which book is loaded.
    EXPECT_EQ(current.FStepList.StepCount(), c.opened ? 1 : 2);
    EXPECT_EQ(current.ievMleft->imageCount(), c.opened ? 1 : 2);
    EXPECT_EQ(current.FProjectFile, c.opened ? other : Path("books/Trip/Trip.xml"));
    EXPECT_EQ(current.FModified, c.opened ? false : c.modified);
    // After Yes, the XML on disk has to name 2.jpg, the page added after the first save.
    if (c.answers == std::vector<MessageAnswer>{MessageAnswer::Yes} && c.opened) {
      EXPECT_FALSE(current.FModified);
      EXPECT_NE(ReadFile(FTemp / "books/Trip/Trip.xml").find("2.jpg"), std::string::npos);
    }
    FDialogs.Log.clear();
    FDialogs.OpenAnswers.clear();
    Close();
    // Only Trip is removed, so each case's SaveTrip starts afresh while Other stays to be opened.
    fs::remove_all(FTemp / "books/Trip");
  }
}

TEST_F(ProjectCommandsTest, ReopeningAsksWithItsOwnCaptionAndIgnoresMissingFiles) {
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  AddPage(form, "2.jpg");
  form.FModified = true;

  // A history entry whose file is missing is passed over silently, even with unsaved changes: no
  // question is asked and both pages stay.
  form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, Path("books/none.xml"));
  EXPECT_TRUE(Asked().isEmpty());
  EXPECT_EQ(form.FStepList.StepCount(), 2);

  // A reopen asks UI 17 under UI 11, not under the window title that Open uses, with Yes, No and
  // Cancel. No drops the changes and loads the saved single page.
  FDialogs.MessageAnswers.push_back(MessageAnswer::No);
  form.mmoDescription->setPlainText("old text");
  form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, xml);
  EXPECT_EQ(Asked(), QStringList{"UI 17 @ UI 11"});
  EXPECT_EQ(FDialogs.Log.back().Buttons, MessageButtons::YesNoCancel);
  EXPECT_EQ(FDialogs.Log.back().Icon, MessageIcon::Question);
  EXPECT_EQ(form.FStepList.StepCount(), 1);
  EXPECT_FALSE(form.FModified);
  // The old text is gone; the box shows the reopened book's first page.
  EXPECT_EQ(form.mmoDescription->toPlainText(), form.FStepList.GetStep(0)->FDescription);
  EXPECT_NE(form.mmoDescription->toPlainText(), "old text");
}

TEST_F(ProjectCommandsTest, AProjectThatCannotBeReadLeavesTheBookAndItsProject) {
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  // The Image element is never closed. Opening throws and leaves the steps, the thumbnails, the
  // project path and the title as they were.
  WriteFile(FTemp / "books/Broken/Broken.xml", "<leafcast><Image Path=\"1.jpg\"></leafcast>");
  FDialogs.OpenAnswers.push_back({Path("books/Broken/Broken.xml")});
  EXPECT_THROW(form.projectCommands->actOpenProjectExecute(), lc::ProjectFileError);
  EXPECT_EQ(form.FStepList.StepCount(), 1);
  EXPECT_EQ(form.ievMleft->imageCount(), 1);
  EXPECT_EQ(form.FProjectFile, xml);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - Trip.xml"));
}

TEST_F(ProjectCommandsTest, AProjectWithoutPagesSaysSoAndEmptiesThePageList) {
  Tfrmleafcast& form = StartShown();
  SaveTrip(form);
  // The project's only page names a missing picture. Opening says UI 18 under UI 14, empties the
  // pages, and replaces the old attachment rows with the project's one. The type "Link" shows as
  // "link", while FAttachmentLines keeps the line as read.
  WriteFile(FTemp / "books/Empty/Empty.xml", "<leafcast><Image Path=\"%Path%/files/normalpic/gone.jpg\"/></leafcast>");
  WriteFile(FTemp / "books/Empty/attachment/Empty.txt", "Site|Link|https://example.org\r\n");
  AddAttachment(form, "Of the old book", "link", "https://example.net");
  FDialogs.OpenAnswers.push_back({Path("books/Empty/Empty.xml")});
  form.projectCommands->actOpenProjectExecute();
  EXPECT_EQ(Asked(), (QStringList{"open dialog", "UI 18 @ UI 14"}));
  EXPECT_EQ(form.FStepList.StepCount(), 0);
  EXPECT_EQ(form.ievMleft->imageCount(), 0);
  EXPECT_EQ(Attachments(form), QStringList{"Site / link / https://example.org"});
  EXPECT_EQ(form.FAttachmentLines, QStringList{"Site|Link|https://example.org"}) << "the lines follow the list";
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - Empty.xml"));
}

TEST_F(ProjectCommandsTest, AttachedFilesAreTakenFromTheProjectOnly) {
  Tfrmleafcast& form = StartShown();
  WriteFile(FTemp / "books/Odd/normalpic/1.jpg", "page");
  WriteFile(FTemp / "books/Odd/Odd.xml", "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\"/></leafcast>");
  // Only a file row's file name is kept, placed under FAttachDir: /root/.ssh/id_rsa becomes
  // FAttachDir/id_rsa and C:\Docs\report.pdf becomes report.pdf. ".." leaves an empty path. Type
  // words such as File and LINK show in lower case.
  WriteFile(FTemp / "books/Odd/attachment/Odd.txt",
            "Keys|File|/root/.ssh/id_rsa\r\nUp|file|..\r\nWindows|File|C:\\Docs\\report.pdf\r\nWeb|LINK|http://example.org\r\n");
  FDialogs.OpenAnswers.push_back({Path("books/Odd/Odd.xml")});
  form.projectCommands->actOpenProjectExecute();
  EXPECT_EQ(Attachments(form), (QStringList{"Keys / file / " + form.FAttachDir + "/id_rsa", "Up / file / ",
                                            "Windows / file / " + form.FAttachDir + "/report.pdf",
                                            "Web / link / http://example.org"}));
}

// An opened project's attached files lie in the working folder's attachment folder. Its
// rows stay when the pages go (Remove All, a new import), so their files must stay too.
TEST_F(ProjectCommandsTest, AttachedFilesOutliveTheResetsThatKeepTheirRows) {
  Tfrmleafcast& form = StartShown();
  WriteFile(FTemp / "books/Ref/normalpic/1.jpg", "page");
  WriteFile(FTemp / "books/Ref/Ref.xml", "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\"/></leafcast>");
  WriteFile(FTemp / "books/Ref/attachment/Ref.txt", "Plan|File|/elsewhere/plan.txt\r\n");
  WriteFile(FTemp / "books/Ref/attachment/plan.txt", "the plan");
  FDialogs.OpenAnswers.push_back({Path("books/Ref/Ref.xml")});
  form.projectCommands->actOpenProjectExecute();
  const QString attached = form.FAttachDir + "/plan.txt";
  ASSERT_EQ(Attachments(form), QStringList{"Plan / file / " + attached});
  ASSERT_EQ(form.ievMleft->imageCount(), 1);

  // Remove All, once answered Yes, deletes the page's picture but keeps the attachment row and the
  // file it names.
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  form.actRemoveAll->trigger();
  EXPECT_EQ(form.ievMleft->imageCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(form.FNormalPicDir + "/1.jpg"));
  EXPECT_EQ(Attachments(form), QStringList{"Plan / file / " + attached});
  EXPECT_EQ(ReadFile(attached.toStdString()), "the plan");

  // The reset an import makes once its first page is there.
  AddPage(form, "1.jpg");
  form.ResetBook();
  EXPECT_EQ(form.ievMleft->imageCount(), 0);
  EXPECT_EQ(ReadFile(attached.toStdString()), "the plan");
  EXPECT_FALSE(QFileInfo::exists(form.FAttachDir + "/Ref.txt")) << "only what the list names stays";
}

TEST_F(ProjectCommandsTest, AHistoryThatCannotBeWrittenDoesNotStopASave) {
  Tfrmleafcast& form = StartShown();
  // A plain file stands where the history's config folder would go. The history cannot be written,
  // yet Save As still succeeds and writes the project.
  WriteFile(FTemp / "config/leafcast", "a file where the folder should be");
  AddPage(form, "1.jpg");
  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/Trip.xml"));
}

TEST_F(ProjectCommandsTest, TheDemoOpensFromTheLabel) {
  // The demo is copied from the source data into the program folder. The DemoRequested signal
  // loads 3 pages with 11 drawn objects and 2 attachments, with no project file, the select tool
  // on and no dialog.
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  Tfrmleafcast& form = StartShown();
  emit form.DemoRequested();
  ASSERT_EQ(form.FStepList.StepCount(), 3);
  EXPECT_EQ(form.ievMleft->imageCount(), 3);
  EXPECT_EQ(form.ievMleft->item(2).infoText, QStringLiteral("Page 3"));
  int objects = 0;
  for (const auto& step : form.FStepList.FSteps)
    objects += step->VectCount();
  EXPECT_EQ(objects, 11);
  EXPECT_FALSE(form.FHasProjectFile);
  EXPECT_EQ(form.lvAttach->topLevelItemCount(), 2);
  EXPECT_EQ(form.lblZoom->text(), QString::number(form.tbZoom->value()) + "%");
  EXPECT_TRUE(form.btnSelect->isChecked());
  EXPECT_TRUE(Asked().isEmpty());

  // Its pages were copied: saving never writes into the program folder.
  FDialogs.SaveAnswers.push_back(Path("books/Mine.xml"));
  // Save goes through the save dialog because the demo is not a project. The demo's pages and
  // attachment are copied into the new folder.
  form.actSaveProject->trigger();
  EXPECT_EQ(Asked(), QStringList{"save dialog"});
  EXPECT_TRUE(fs::exists(FTemp / "books/Mine/normalpic/3.jpg"));
  EXPECT_TRUE(fs::exists(FTemp / "books/Mine/attachment/about-the-demo.txt"));
}

TEST_F(ProjectCommandsTest, TheDemoNeverSavesOverTheProjectKnownBefore) {
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  Tfrmleafcast& form = StartShown();
  // Trip becomes the known project, and then its pages are removed. After the demo, Save has to
  // ask for a new file and leave Trip.xml byte for byte as it was.
  AddPage(form, "1.jpg");
  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  const std::string saved = ReadFile(FTemp / "books/Trip/Trip.xml");
  form.UpdatePageActions();
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);  // remove all pages
  form.actRemoveAll->trigger();
  ASSERT_EQ(form.ievMleft->imageCount(), 0);

  emit form.DemoRequested();
  ASSERT_EQ(form.FStepList.StepCount(), 3);
  EXPECT_FALSE(form.FHasProjectFile);
  FDialogs.SaveAnswers.push_back(Path("books/Demo copy.xml"));
  form.actSaveProject->trigger();
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/Trip.xml"), saved);
  EXPECT_TRUE(fs::exists(FTemp / "books/Demo copy/Demo copy.xml"));
}

} // namespace
