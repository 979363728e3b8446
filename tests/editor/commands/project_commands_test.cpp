#include "editor/commands/project_commands.h"
#include "common/ui_strings.h"
#include "editor/book/project_file.h"
#include "editor/files/history_files.h"
#include "editor/files/project_folder.h"
#include "editor/widgets/app_title.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"
#include "tests/editor/mainwindow/main_window_fixture.h"
#include "tests/support/small_disk.h"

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

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <span>

namespace fs = std::filesystem;

namespace {

// A started main window whose recent-projects file lives in the test's own folder, with
// message texts that tell which UI string a box showed.
class ProjectCommandsTest : public MainWindowFixture {
 protected:
  ProjectCommandsTest() : FConfig("XDG_CONFIG_HOME", (FTemp / "config").c_str()) {
    for (int i : {11, 14, 16, 17, 18, 31, 44}) common::UiStrings[std::size_t(i)] = "UI " + std::to_string(i);
  }
  ~ProjectCommandsTest() override {
    for (std::string& text : common::UiStrings) text.clear();
  }

  Tfrmleafcast& StartShown() {
    Tfrmleafcast& form = Start();
    form.show();
    return form;
  }

  // A page with a picture in the working folder, its step and its thumbnail.
  std::shared_ptr<lc::TStepItems> AddPage(Tfrmleafcast& form, const QString& name) {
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
    auto* item = new QTreeWidgetItem(form.lvAttach);
    item->setText(0, title);
    item->setText(1, type);
    item->setText(2, path);
  }

  static QStringList Attachments(const Tfrmleafcast& form) {
    QStringList rows;
    for (int i = 0; i < form.lvAttach->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = form.lvAttach->topLevelItem(i);
      rows << item->text(0) + " / " + item->text(1) + " / " + item->text(2);
    }
    return rows;
  }

  QString Path(const std::string& relative) const { return QString::fromStdString(FTemp / relative); }

  QStringList Asked() const {
    QStringList texts;
    for (const ScriptedDialogs::Asked& asked : FDialogs.Log)
      texts << (asked.What == ScriptedDialogs::Kind::Message    ? asked.Text + " @ " + asked.Caption
                : asked.What == ScriptedDialogs::Kind::SaveFile ? QStringLiteral("save dialog")
                                                                : QStringLiteral("open dialog"));
    return texts;
  }

  // Saves a one-page book as the project books/Trip/Trip.xml.
  QString SaveTrip(Tfrmleafcast& form) {
    if (form.ievMleft->imageCount() == 0) AddPage(form, "1.jpg");
    FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
    EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
    FDialogs.Log.clear();
    return Path("books/Trip/Trip.xml");
  }

  // The roads by which a book with one page loses its pages, each as the user takes it.
  struct Road {
    const char* name;
    std::function<void(Tfrmleafcast&)> leave;
  };
  std::vector<Road> RoadsThatEmptyTheBook() {
    return {
        {"import", [](Tfrmleafcast& form) { form.ResetBook(); }},
        {"remove all",
         [this](Tfrmleafcast& form) {
           FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
           form.actRemoveAll->trigger();
         }},
        {"last page removed",
         [](Tfrmleafcast& form) {
           form.activateWindow();
           form.ievMleft->selectWithoutEvent(0);
           form.ievMleft->setFocus();
           form.actRemoveLeft->trigger();
         }},
    };
  }

  ScopedEnv FConfig;
};

TEST_F(ProjectCommandsTest, ABookComesBackWhole) {
  Tfrmleafcast& form = StartShown();
  auto first = AddPage(form, "1.jpg");
  auto second = AddPage(form, "2.jpg");
  first->FDescription = QStringLiteral("Zeile eins \u00e4\u00f6\u00fc\nline <two> & \"three\" | \\");
  first->FEffectIndex = 7;
  first->FTransitionTime = 4;
  first->FRetainTime = 9;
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
  second->FPlayName = form.FMusicDir + "/2.mp3";
  second->FPlayTime = 5;
  WriteFile((form.FMusicDir + "/2.mp3").toStdString(), "narration");
  WriteFile((form.FLogoDir + "/logo.jpg").toStdString(), "logo");
  WriteFile(Path("docs/Plan \"B\" | final.txt").toStdString(), "plan");
  AddAttachment(form, "Home | \"start\"", "link", "https://www.example.com/a|b");
  AddAttachment(form, "Plan \\ B", "file", Path("docs/Plan \"B\" | final.txt"));
  form.FModified = true;

  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  const std::string project = FTemp / "books/Trip/";
  for (const char* file : {"Trip.xml", "normalpic/1.jpg", "normalpic/2.jpg", "backgroundmusic/2.mp3", "logo/logo.jpg",
                           "attachment/Trip.txt", "attachment/Plan \"B\" | final.txt"})
    EXPECT_TRUE(fs::is_regular_file(project + file)) << file;
  EXPECT_EQ(form.FProjectFile, Path("books/Trip/Trip.xml"));
  EXPECT_TRUE(form.FHasProjectFile);
  EXPECT_FALSE(form.FModified);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - Trip.xml"));

  // A new run of the editor reopens it from the Reopen menu.
  FDialogs.Log.clear();
  Close();
  Tfrmleafcast& again = StartShown();
  EXPECT_EQ(again.ievMleft->imageCount(), 0);
  QAction* entry = nullptr;
  for (QAction* action : again.mniReopen1->actions())
    if (action->text() == "&1 " + Path("books/Trip/Trip.xml")) entry = action;
  ASSERT_NE(entry, nullptr);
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
  EXPECT_EQ(Attachments(again), (QStringList{"Home | \"start\" / link / https://www.example.com/a|b",
                                             "Plan \\ B / file / " + again.FAttachDir + "/Plan \"B\" | final.txt"}));
  EXPECT_EQ(ReadFile((again.FAttachDir + "/Plan \"B\" | final.txt").toStdString()), "plan");
  EXPECT_TRUE(again.FHasProjectFile);
  EXPECT_FALSE(again.FModified);
  EXPECT_EQ(again.FProjectFile, Path("books/Trip/Trip.xml"));
  EXPECT_EQ(ApplicationTitle(), QStringLiteral("Leafcast - Trip.xml"));
  EXPECT_TRUE(Asked().isEmpty()) << Asked().join(", ").toStdString();
}

TEST_F(ProjectCommandsTest, SaveAsIntoAnExistingFolderAsksAndReplacesOnlyTheProject) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  WriteFile(FTemp / "books/Trip/notes of mine.txt", "mine");
  WriteFile(FTemp / "books/Trip/normalpic/old.jpg", "old page");

  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  FDialogs.MessageAnswers.push_back(MessageAnswer::No);
  EXPECT_FALSE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_EQ(Asked(), (QStringList{"save dialog", "UI 31 @ Leafcast"}));
  EXPECT_EQ(FDialogs.Log.back().Buttons, MessageButtons::YesNo);
  EXPECT_FALSE(fs::exists(FTemp / "books/Trip/Trip.xml"));
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/old.jpg"));
  EXPECT_FALSE(form.FHasProjectFile);
  EXPECT_TRUE(form.historyfile->ShownFiles().isEmpty()) << "nothing was saved";

  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/Trip.xml"));
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/1.jpg"));
  EXPECT_FALSE(fs::exists(FTemp / "books/Trip/normalpic/old.jpg"));
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/notes of mine.txt"), "mine");
  std::vector<std::string> leftovers;
  for (const auto& entry : fs::directory_iterator(FTemp / "books/Trip"))
    if (entry.path().filename().string().front() == '.') leftovers.push_back(entry.path().filename().string());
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
  EXPECT_THROW(ReplaceFolderParts(Path("p"), Path("stage"), {"logo", "normalpic", "Trip.xml"}), lc::ProjectFileError);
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

// The program ending between the moves of a save (a stop put there) leaves the last save's
// parts in hidden folders, and with two renames a part's name stands empty. The next save
// or open finishes that save: the project comes back whole, as last saved, and no hidden
// folder stays.
TEST_F(ProjectCommandsTest, ASaveStoppedBetweenItsMovesIsMadeWholeByTheNextSaveOrOpen) {
  struct Stopped {};
  struct Case {
    const char* name;
    bool exchange;  // else the file system cannot exchange two names
    bool open;      // else the next step is a save
  };
  const Case cases[] = {
      {"two renames, then open", false, true},
      {"two renames, then save", false, false},
      {"exchange, then open", true, true},
      {"exchange, then save", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tfrmleafcast& form = StartShown();
    const QString xml = SaveTrip(form);
    AddPage(form, "2.jpg");
    // The copy that the stopped save had made in full: the two-page book.
    FDialogs.SaveAnswers.push_back(Path("next/Trip.xml"));
    ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
    const fs::path stage = FTemp / "books/Trip/.saving-stopped";
    fs::rename(FTemp / "next/Trip", stage);

    common::TPathMoves moves = common::SystemPathMoves();
    moves.Exchange = [exchange = c.exchange](const fs::path& a, const fs::path& b) {
      if (!exchange) return EINVAL;
      // The exchange as one step, whatever this test's disk offers.
      const fs::path held = a.string() + ".held";
      fs::rename(a, held);
      fs::rename(b, a);
      fs::rename(held, b);
      return 0;
    };
    moves.Rename = [rename = moves.Rename](const fs::path& from, const fs::path& to) {
      // The new pictures are moving in (two renames), or the old ones are leaving (exchange).
      if (from.filename() == "normalpic" && from.parent_path().filename() == ".saving-stopped") throw Stopped{};
      return rename(from, to);
    };
    EXPECT_THROW(ReplaceFolderParts(Path("books/Trip"), QString::fromStdString(stage),
                                    {"logo", "backgroundmusic", "normalpic", "attachment", "Trip.xml"}, moves),
                 Stopped);
    EXPECT_EQ(fs::exists(FTemp / "books/Trip/normalpic"), c.exchange);

    if (c.open) {
      form.FModified = false;
      FDialogs.OpenAnswers.push_back({xml});
      form.actOpenProject->trigger();
      EXPECT_EQ(form.FProjectFile, xml);
    } else {
      form.FProjectFile = xml;
      EXPECT_TRUE(form.projectCommands->actSaveProjectExecute());
    }
    EXPECT_EQ(form.FStepList.StepCount(), 2);
    EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/1.jpg"));
    EXPECT_TRUE(fs::exists(FTemp / "books/Trip/normalpic/2.jpg"));
    EXPECT_NE(ReadFile(xml.toStdString()).find("2.jpg"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(FTemp / "books/Trip"))
      EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    FDialogs.Log.clear();
    Close();
    fs::remove_all(FTemp / "books");
    fs::remove_all(FTemp / "next");
  }
}

TEST_F(ProjectCommandsTest, SavingNeedsAPictureOnEveryPage) {
  Tfrmleafcast& form = StartShown();
  SaveTrip(form);
  form.ievMleft->appendImage(QString());
  EXPECT_FALSE(form.projectCommands->actSaveProjectExecute());
  EXPECT_EQ(Asked(), QStringList{"UI 16 @ Leafcast - Trip.xml"});
  EXPECT_EQ(FDialogs.Log.back().Icon, MessageIcon::Warning);

  FDialogs.Log.clear();
  FDialogs.SaveAnswers.push_back(Path("books/Other.xml"));
  EXPECT_FALSE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_EQ(Asked(), QStringList{"save dialog"});
  EXPECT_EQ(FDialogs.Log.back().File.Folder, Path("books")) << "the dialog opens beside the project";
  EXPECT_FALSE(fs::exists(FTemp / "books/Other"));
}

std::map<std::string, std::string> Snapshot(const std::string& folder);
// The names whose content differs between two snapshots, or that only one of them holds.
std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after);

// A save copies the pictures and narrations its pages name. One that is gone from the
// working folder ends the save with its name, before anything is written: the last saved
// copy stays, and a new name goes neither on disk nor on the recent list.
TEST_F(ProjectCommandsTest, ASaveThatWouldLackAFileOfTheBookSaysWhichAndWritesNothing) {
  common::UiStrings[79] = "UI 79 %s";
  struct Case {
    const char* name;
    bool narration;  // else the page picture is gone
    bool saveAs;
  };
  const Case cases[] = {
      {"picture, Save Project", false, false},
      {"picture, Save Project as", false, true},
      {"narration, Save Project", true, false},
      {"narration, Save Project as", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tfrmleafcast& form = StartShown();
    SaveTrip(form);
    const auto before = Snapshot(FTemp / "books/Trip");
    const QStringList recent = form.historyfile->ShownFiles();
    auto page = AddPage(form, "2.jpg");
    QString missing = page->FPath;
    if (c.narration) {
      missing = form.FMusicDir + "/Slide 1.mp3";
      page->FPlayName = missing;
      page->FPlayTime = 3;
    } else {
      QFile::remove(missing);
    }
    form.FModified = true;
    const QString message = "UI 79 " + missing + " @ Leafcast - Trip.xml";
    if (c.saveAs) {
      FDialogs.SaveAnswers.push_back(Path("books/Other.xml"));
      EXPECT_FALSE(form.projectCommands->actSaveProjectAsExecute());
      EXPECT_EQ(Asked(), (QStringList{"save dialog", message}));
    } else {
      EXPECT_FALSE(form.projectCommands->actSaveProjectExecute());
      EXPECT_EQ(Asked(), QStringList{message});
    }
    EXPECT_EQ(FDialogs.Log.back().Icon, MessageIcon::Warning);
    EXPECT_TRUE(form.FModified);
    EXPECT_EQ(Snapshot(FTemp / "books/Trip"), before);
    EXPECT_FALSE(fs::exists(FTemp / "books/Other"));
    EXPECT_EQ(form.historyfile->ShownFiles(), recent);
    FDialogs.Log.clear();
    Close();
    fs::remove_all(FTemp / "books");
  }
}

// A project holds the pictures and narrations its pages name and no others, whatever else
// the working folder still holds (a page removed, a book opened before).
TEST_F(ProjectCommandsTest, AProjectHoldsOnlyThePicturesAndNarrationsOfItsPages) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  auto narrated = AddPage(form, "2.jpg");
  narrated->FPlayName = form.FMusicDir + "/Slide 1.mp3";
  WriteFile(narrated->FPlayName.toStdString(), "narration");
  WriteFile((form.FNormalPicDir + "/9.jpg").toStdString(), "a page of another book");
  WriteFile((form.FMusicDir + "/Slide 8.mp3").toStdString(), "a removed page's narration");
  SaveTrip(form);
  const auto names = [this](const char* folder) {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(FTemp / ("books/Trip/" + std::string(folder))))
      found.insert(entry.path().filename().string());
    return found;
  };
  EXPECT_EQ(names("normalpic"), (std::set<std::string>{"1.jpg", "2.jpg"}));
  EXPECT_EQ(names("backgroundmusic"), std::set<std::string>{"Slide 1.mp3"});
}

// The recent list names projects that were written: a save that fails adds nothing, and an
// entry whose project was moved or deleted since is told and leaves the list.
TEST_F(ProjectCommandsTest, TheRecentListHoldsOnlyProjectsThatWereSaved) {
  common::UiStrings[80] = "UI 80 %s";
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  struct Failed {
    const char* name;
    QString file;
  };
  QDir().mkpath(Path("locked"));
  const std::vector<Failed> failures = {
      {"a name too long", Path("books/" + std::string(300, 'n') + ".xml")},
      {"a folder that cannot be written", Path("locked/Trip.xml")},
  };
  fs::permissions(FTemp / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  for (const Failed& failure : failures) {
    SCOPED_TRACE(failure.name);
    if (failure.file.startsWith(Path("locked")) && QFileInfo(Path("locked")).isWritable())
      continue;  // the superuser writes anywhere
    FDialogs.SaveAnswers.push_back(failure.file);
    EXPECT_THROW(form.projectCommands->actSaveProjectAsExecute(), lc::ProjectFileError);
    EXPECT_TRUE(form.historyfile->ShownFiles().isEmpty());
  }
  fs::permissions(FTemp / "locked", fs::perms::owner_all);

  const QString xml = SaveTrip(form);
  ASSERT_EQ(form.historyfile->ShownFiles(), QStringList{xml});
  fs::rename(FTemp / "books/Trip", FTemp / "books/Moved");
  form.FModified = true;
  form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, xml);
  EXPECT_EQ(Asked(), QStringList{"UI 80 " + xml + " @ UI 11"});
  EXPECT_TRUE(form.historyfile->ShownFiles().isEmpty());
  EXPECT_EQ(form.FStepList.StepCount(), 1);
  EXPECT_TRUE(form.FModified);
  // The list file itself no longer names it.
  form.historyfile->UpdateMenu();
  EXPECT_TRUE(form.historyfile->ShownFiles().isEmpty());
}

// Whatever closing would ask about (an edit since the last save, or a book never saved),
// every road that puts another project in the book's place asks first, with its own
// caption and icon, and Cancel keeps the book.
TEST_F(ProjectCommandsTest, EveryRoadToAnotherProjectAsksAboutUnsavedWork) {
  WriteFile(FTemp / "books/Other/normalpic/9.jpg", "");
  {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(Path("books/Other/normalpic/9.jpg"), "JPG"));
  }
  WriteFile(FTemp / "books/Other/Other.xml", "<leafcast><Image Path=\"%Path%/files/normalpic/9.jpg\"/></leafcast>");
  const QString other = Path("books/Other/Other.xml");
  struct Road {
    const char* name;
    QString caption;
    MessageIcon icon;
    std::function<void(Tfrmleafcast&)> take;
  };
  const Road roads[] = {
      {"Open Project", "Leafcast", MessageIcon::Information,
       [&](Tfrmleafcast& form) {
         FDialogs.OpenAnswers.push_back({other});
         form.actOpenProject->trigger();
       }},
      {"Reopen", "UI 11", MessageIcon::Question,
       [&](Tfrmleafcast& form) {
         form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, other);
       }},
  };
  struct Work {
    const char* name;
    bool knownProject;
    bool modified;
  };
  const Work works[] = {{"an imported book never saved", false, false}, {"an edit since the last save", true, true}};
  for (const Road& road : roads) {
    for (const Work& work : works) {
      SCOPED_TRACE(std::string(road.name) + ", " + work.name);
      Tfrmleafcast& form = StartShown();
      AddPage(form, "1.jpg");
      form.FHasProjectFile = work.knownProject;
      form.FModified = work.modified;
      ASSERT_TRUE(form.HasUnsavedChanges());
      FDialogs.MessageAnswers.push_back(MessageAnswer::Cancel);
      road.take(form);
      ASSERT_FALSE(FDialogs.Log.empty());
      EXPECT_EQ(Asked().first(), "UI 17 @ " + road.caption);
      EXPECT_EQ(FDialogs.Log.front().Icon, road.icon);
      EXPECT_EQ(FDialogs.Log.front().Buttons, MessageButtons::YesNoCancel);
      ASSERT_EQ(form.FStepList.StepCount(), 1);
      EXPECT_EQ(form.FStepList.GetStep(0)->FPath, form.FNormalPicDir + "/1.jpg");

      // No lets the other project in.
      FDialogs.Log.clear();
      FDialogs.OpenAnswers.clear();
      FDialogs.MessageAnswers.push_back(MessageAnswer::No);
      road.take(form);
      EXPECT_EQ(form.FProjectFile, other);
      ASSERT_EQ(form.FStepList.StepCount(), 1);
      EXPECT_EQ(form.FStepList.GetStep(0)->FPath, form.FNormalPicDir + "/9.jpg");
      FDialogs.Log.clear();
      FDialogs.OpenAnswers.clear();
      Close();
    }
  }
}

TEST_F(ProjectCommandsTest, SaveWithoutAProjectAsksForOne) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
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
    std::vector<QString> saveAs;  // answers of a save dialog
    QStringList asked;
    bool opened;
  };
  const QString other = Path("books/Other/Other.xml");
  const Case cases[] = {
      {"unchanged: no question", false, true, {}, {}, {"open dialog"}, true},
      {"cancel", true, true, {MessageAnswer::Cancel}, {}, {"UI 17 @ Leafcast - Trip.xml"}, false},
      {"no", true, true, {MessageAnswer::No}, {}, {"UI 17 @ Leafcast - Trip.xml", "open dialog"}, true},
      {"yes saves first", true, true, {MessageAnswer::Yes}, {}, {"UI 17 @ Leafcast - Trip.xml", "open dialog"}, true},
      {"yes but save as cancelled",
       true,
       false,
       {MessageAnswer::Yes},
       {QString()},
       {"UI 17 @ Leafcast - Trip.xml", "save dialog"},
       false},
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
    Tfrmleafcast& current = *FForm;
    SaveTrip(current);
    AddPage(current, "2.jpg");
    current.FModified = c.modified;
    current.FHasProjectFile = c.knownProject;
    for (MessageAnswer answer : c.answers) FDialogs.MessageAnswers.push_back(answer);
    for (const QString& answer : c.saveAs) FDialogs.SaveAnswers.push_back(answer);
    FDialogs.OpenAnswers.push_back({other});

    current.actOpenProject->trigger();
    EXPECT_EQ(Asked(), c.asked);
    EXPECT_EQ(current.FStepList.StepCount(), c.opened ? 1 : 2);
    EXPECT_EQ(current.ievMleft->imageCount(), c.opened ? 1 : 2);
    EXPECT_EQ(current.FProjectFile, c.opened ? other : Path("books/Trip/Trip.xml"));
    EXPECT_EQ(current.FModified, c.opened ? false : c.modified);
    if (c.answers == std::vector<MessageAnswer>{MessageAnswer::Yes} && c.opened) {
      EXPECT_FALSE(current.FModified);
      EXPECT_NE(ReadFile(FTemp / "books/Trip/Trip.xml").find("2.jpg"), std::string::npos);
    }
    FDialogs.Log.clear();
    FDialogs.OpenAnswers.clear();
    Close();
    fs::remove_all(FTemp / "books/Trip");
  }
}

TEST_F(ProjectCommandsTest, ReopeningAsksWithItsOwnCaptionAndTellsOfMissingFiles) {
  common::UiStrings[80] = "UI 80 %s";
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  AddPage(form, "2.jpg");
  form.FModified = true;

  form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, Path("books/none.xml"));
  EXPECT_EQ(Asked(), QStringList{"UI 80 " + Path("books/none.xml") + " @ UI 11"});
  EXPECT_EQ(form.FStepList.StepCount(), 2);
  FDialogs.Log.clear();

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
  WriteFile(FTemp / "books/Broken/Broken.xml", "<leafcast><Image Path=\"1.jpg\"></leafcast>");
  FDialogs.OpenAnswers.push_back({Path("books/Broken/Broken.xml")});
  EXPECT_THROW(form.projectCommands->actOpenProjectExecute(), lc::ProjectFileError);
  EXPECT_EQ(form.FStepList.StepCount(), 1);
  EXPECT_EQ(form.ievMleft->imageCount(), 1);
  EXPECT_EQ(form.FProjectFile, xml);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - Trip.xml"));
}

// Every file below a folder, with its bytes.
std::set<std::string> Changed(const std::map<std::string, std::string>& before,
                              const std::map<std::string, std::string>& after) {
  std::set<std::string> changed;
  for (const auto& [name, content] : before)
    if (!after.count(name) || after.at(name) != content) changed.insert(name);
  for (const auto& entry : after)
    if (!before.count(entry.first)) changed.insert(entry.first);
  return changed;
}

std::map<std::string, std::string> Snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? ReadFile(entry.path()) : "<folder>";
  return files;
}

// A project that cannot be read, opened or reopened over a saved book, must leave every
// byte of the book's working folder, and the book itself, as they were.
TEST_F(ProjectCommandsTest, AProjectThatCannotBeReadChangesNoByteOfTheOpenBook) {
  Tfrmleafcast& form = StartShown();
  auto page = AddPage(form, "1.jpg");
  page->FPlayName = form.FMusicDir + "/1.mp3";
  WriteFile((form.FMusicDir + "/1.mp3").toStdString(), "my narration");
  WriteFile((form.FLogoDir + "/logo.jpg").toStdString(), "my logo");
  WriteFile(FTemp / "docs/plan.txt", "my plan");
  AddAttachment(form, "Plan", "file", Path("docs/plan.txt"));
  const QString xml = SaveTrip(form);
  // Reopened, the attached file lies in the working folder too.
  form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, xml);
  ASSERT_EQ(Attachments(form), QStringList{"Plan / file / " + form.FAttachDir + "/plan.txt"});
  const auto before = Snapshot(WorkDir() + "files");
  const QStringList rows = Attachments(form);
  const QString narration = form.FStepList.GetStep(0)->FPlayName;

  const struct {
    const char* name;
    std::string file;  // in the other project
  } parts[] = {
      {"page picture", "normalpic/1.jpg"},
      {"logo", "logo/logo.jpg"},
      {"narration", "backgroundmusic/1.mp3"},
      {"attachment", "attachment/plan.txt"},
  };
  const struct {
    const char* name;
    const char* xml;
    bool throws;  // else it has no page to show
  } faults[] = {
      {"malformed XML", "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\"></leafcast>", true},
      {"non-integer attribute", "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\" RetainTime=\"2x\"/></leafcast>",
       true},
      {"missing picture",
       "<leafcast><Image Path=\"%Path%/files/normalpic/gone.jpg\" PlayName=\"%Path%/files/backgroundmusic/1.mp3\"/>"
       "</leafcast>",
       false},
  };
  for (const bool reopen : {false, true}) {
    for (const auto& fault : faults) {
      for (const auto& part : parts) {
        SCOPED_TRACE(std::string(reopen ? "reopen, " : "open, ") + fault.name + ", " + part.name);
        fs::remove_all(FTemp / "books/Bad");
        WriteFile(FTemp / "books/Bad/Bad.xml", fault.xml);
        WriteFile(FTemp / ("books/Bad/" + part.file), "foreign");
        WriteFile(FTemp / "books/Bad/attachment/Bad.txt", "Plan|File|plan.txt\r\n");
        const QString bad = Path("books/Bad/Bad.xml");
        const auto open = [&] {
          if (reopen) {
            form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, bad);
          } else {
            FDialogs.OpenAnswers.push_back({bad});
            form.projectCommands->actOpenProjectExecute();
          }
        };
        if (fault.throws) {
          EXPECT_ANY_THROW(open());
        } else {
          EXPECT_NO_THROW(open());
          EXPECT_TRUE(Asked().contains("UI 18 @ UI 14")) << Asked().join(", ").toStdString();
        }
        FDialogs.Log.clear();
        EXPECT_EQ(Snapshot(WorkDir() + "files"), before);
        ASSERT_EQ(form.FStepList.StepCount(), 1);
        EXPECT_EQ(form.ievMleft->imageCount(), 1);
        EXPECT_EQ(form.FStepList.GetStep(0)->FPlayName, narration);
        EXPECT_EQ(Attachments(form), rows);
        EXPECT_EQ(form.FProjectFile, xml);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - Trip.xml"));
      }
    }
  }
  // The next save writes the user's own book.
  ASSERT_TRUE(form.projectCommands->actSaveProjectExecute());
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/normalpic/1.jpg"), ReadFile(form.FNormalPicDir.toStdString() + "/1.jpg"));
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/backgroundmusic/1.mp3"), "my narration");
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/attachment/plan.txt"), "my plan");
}

// An opened project's folders replace those of the book before it: nothing of the old
// book stands in for what the project lacks. Only the logo, a choice of the user's, stays
// when the project has none.
TEST_F(ProjectCommandsTest, AnOpenedProjectBringsOnlyItsOwnFiles) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  AddPage(form, "2.jpg");
  WriteFile((form.FMusicDir + "/1.mp3").toStdString(), "old narration");
  WriteFile((form.FLogoDir + "/logo.jpg").toStdString(), "my logo");
  WriteFile((form.FAttachDir + "/old.txt").toStdString(), "old attachment");
  WriteFile(FTemp / "books/New/normalpic/1.jpg", "their page");
  WriteFile(FTemp / "books/New/New.xml",
            "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\" PlayName=\"%Path%/files/backgroundmusic/1.mp3\"/>"
            "<Image Path=\"%Path%/files/normalpic/2.jpg\"/></leafcast>");
  FDialogs.OpenAnswers.push_back({Path("books/New/New.xml")});
  FDialogs.MessageAnswers.push_back(MessageAnswer::No);  // the book before was never saved
  form.projectCommands->actOpenProjectExecute();
  ASSERT_EQ(form.FStepList.StepCount(), 1) << "page 2 of the project has no picture; the old one is not taken";
  EXPECT_EQ(form.FStepList.GetStep(0)->FPath, form.FNormalPicDir + "/1.jpg");
  EXPECT_EQ(ReadFile(form.FNormalPicDir.toStdString() + "/1.jpg"), "their page");
  EXPECT_FALSE(QFileInfo::exists(form.FNormalPicDir + "/2.jpg"));
  EXPECT_FALSE(QFileInfo::exists(form.FMusicDir + "/1.mp3"));
  EXPECT_FALSE(QFileInfo::exists(form.FAttachDir + "/old.txt"));
  EXPECT_EQ(ReadFile((form.FLogoDir + "/logo.jpg").toStdString()), "my logo");
  for (const auto& entry : fs::directory_iterator(WorkDir()))
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}

TEST_F(ProjectCommandsTest, AttachedFilesAreTakenFromTheProjectOnly) {
  Tfrmleafcast& form = StartShown();
  WriteFile(FTemp / "books/Odd/normalpic/1.jpg", "page");
  WriteFile(FTemp / "books/Odd/Odd.xml", "<leafcast><Image Path=\"%Path%/files/normalpic/1.jpg\"/></leafcast>");
  WriteFile(FTemp / "books/Odd/attachment/Odd.txt",
            "Keys|File|/root/.ssh/id_rsa\r\nUp|file|..\r\nWindows|File|C:\\Docs\\report.pdf\r\nWeb|LINK|http://"
            "example.org\r\n");
  FDialogs.OpenAnswers.push_back({Path("books/Odd/Odd.xml")});
  form.projectCommands->actOpenProjectExecute();
  EXPECT_EQ(Attachments(form),
            (QStringList{"Keys / file / " + form.FAttachDir + "/id_rsa", "Up / file / ",
                         "Windows / file / " + form.FAttachDir + "/report.pdf", "Web / link / http://example.org"}));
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
  WriteFile(FTemp / "config/leafcast", "a file where the folder should be");
  AddPage(form, "1.jpg");
  FDialogs.SaveAnswers.push_back(Path("books/Trip.xml"));
  EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_TRUE(fs::exists(FTemp / "books/Trip/Trip.xml"));
}

TEST_F(ProjectCommandsTest, TheDemoOpensFromTheLabel) {
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  Tfrmleafcast& form = StartShown();
  emit form.DemoRequested();
  ASSERT_EQ(form.FStepList.StepCount(), 3);
  EXPECT_EQ(form.ievMleft->imageCount(), 3);
  EXPECT_EQ(form.ievMleft->item(2).infoText, QStringLiteral("Page 3"));
  int objects = 0;
  for (const auto& step : form.FStepList.FSteps) objects += step->VectCount();
  EXPECT_EQ(objects, 11);
  EXPECT_FALSE(form.FHasProjectFile);
  EXPECT_EQ(form.lvAttach->topLevelItemCount(), 2);
  EXPECT_EQ(form.lblZoom->text(), QString::number(form.tbZoom->value()) + "%");
  EXPECT_TRUE(form.btnSelect->isChecked());
  EXPECT_TRUE(Asked().isEmpty());

  // Its pages were copied: saving never writes into the program folder.
  FDialogs.SaveAnswers.push_back(Path("books/Mine.xml"));
  form.actSaveProject->trigger();
  EXPECT_EQ(Asked(), QStringList{"save dialog"});
  EXPECT_TRUE(fs::exists(FTemp / "books/Mine/normalpic/3.jpg"));
  EXPECT_TRUE(fs::exists(FTemp / "books/Mine/attachment/about-the-demo.txt"));
}

// The desktop appends the application's display name to the title of every window that does
// not already end with it. The book's name belongs to the main window's caption alone: it is
// never made the display name, so the title shows it once, with the unsaved mark, and a
// dialog's title is its own caption.
TEST_F(ProjectCommandsTest, TheBooksNameIsInTheCaptionOnlyOnce) {
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  const QString displayName = QGuiApplication::applicationDisplayName();
  Tfrmleafcast& form = StartShown();
  emit form.DemoRequested();
  ASSERT_EQ(form.FStepList.StepCount(), 3);
  EXPECT_EQ(ApplicationTitle(), QStringLiteral("Leafcast - demo.xml"));
  form.FModified = true;
  WaitForInput();  // the mark is brought up to date while the window waits
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast - demo.xml[*]"));
  EXPECT_TRUE(form.isWindowModified());
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
  EXPECT_FALSE(QGuiApplication::applicationDisplayName().contains(QStringLiteral("demo.xml")));
}

TEST_F(ProjectCommandsTest, TheDemoNeverSavesOverTheProjectKnownBefore) {
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  Tfrmleafcast& form = StartShown();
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

// Once the pages no longer come from the project they were opened or saved as, Save
// Project must ask for a name instead of writing the new book over that project.
TEST_F(ProjectCommandsTest, PagesThatLeftTheirProjectAreNeverSavedOverIt) {
  for (const Road& road : RoadsThatEmptyTheBook()) {
    SCOPED_TRACE(road.name);
    Tfrmleafcast& form = StartShown();
    const QString xml = SaveTrip(form);
    form.UpdatePageActions();
    const std::string saved = ReadFile(xml.toStdString());
    road.leave(form);
    ASSERT_EQ(form.ievMleft->imageCount(), 0);
    EXPECT_FALSE(form.FHasProjectFile);
    EXPECT_TRUE(form.FProjectFile.isEmpty());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Leafcast"));

    AddPage(form, "7.jpg");
    form.UpdatePageActions();
    FDialogs.Log.clear();
    FDialogs.SaveAnswers.push_back(Path("books/New.xml"));
    form.actSaveProject->trigger();
    EXPECT_EQ(Asked(), QStringList{"save dialog"});
    EXPECT_EQ(ReadFile(xml.toStdString()), saved);
    EXPECT_TRUE(fs::exists(FTemp / "books/New/normalpic/7.jpg"));
    FDialogs.Log.clear();
    Close();
    fs::remove_all(FTemp / "books");
  }
}

// The demo's attachment rows and files belong to the demo: a book made after it (an
// import, Remove All) keeps the user's own rows only.
TEST_F(ProjectCommandsTest, NothingOfTheDemoReachesTheBookMadeAfterIt) {
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  // Removing one of the demo's pages leaves the others.
  const std::vector<Road> roads = RoadsThatEmptyTheBook();
  for (const Road& road : std::span(roads).first(2)) {
    SCOPED_TRACE(road.name);
    Tfrmleafcast& form = StartShown();
    emit form.DemoRequested();
    ASSERT_EQ(form.lvAttach->topLevelItemCount(), 2);
    const QString about = form.FAttachDir + "/about-the-demo.txt";
    ASSERT_TRUE(QFileInfo::exists(about));
    WriteFile(FTemp / "docs/mine.txt", "mine");
    AddAttachment(form, "Mine", "file", Path("docs/mine.txt"));
    form.AttachmentsChanged();

    road.leave(form);
    EXPECT_EQ(Attachments(form), QStringList{"Mine / file / " + Path("docs/mine.txt")});
    EXPECT_EQ(form.FAttachmentLines, QStringList{"Mine|File|" + Path("docs/mine.txt")});
    EXPECT_FALSE(QFileInfo::exists(about));
    EXPECT_FALSE(form.FDemoBook);
    Close();
  }
}

// Same-named files from different folders each keep their own file in the project, and
// each row finds its own again when the project is reopened.
TEST_F(ProjectCommandsTest, SameNamedAttachmentsKeepTheirOwnFiles) {
  Tfrmleafcast& form = StartShown();
  WriteFile(FTemp / "2025/report.pdf", "this year");
  WriteFile(FTemp / "2024/report.pdf", "last year");
  WriteFile(FTemp / "removed/old.pdf", "removed");
  AddAttachment(form, "This year", "file", Path("2025/report.pdf"));
  AddAttachment(form, "Last year", "file", Path("2024/report.pdf"));
  const QString xml = SaveTrip(form);
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/attachment/report.pdf"), "this year");
  EXPECT_EQ(ReadFile(FTemp / "books/Trip/attachment/report (2).pdf"), "last year");

  form.projectCommands->historyfileClickHistoryItem(form.historyfile, nullptr, xml);
  ASSERT_EQ(Attachments(form), (QStringList{"This year / file / " + form.FAttachDir + "/report.pdf",
                                            "Last year / file / " + form.FAttachDir + "/report (2).pdf"}));
  EXPECT_EQ(ReadFile((form.FAttachDir + "/report (2).pdf").toStdString()), "last year");

  // A row the user removed takes its file out of the project at the next save.
  delete form.lvAttach->takeTopLevelItem(0);
  form.AttachmentsChanged();
  ASSERT_TRUE(form.projectCommands->actSaveProjectExecute());
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(FTemp / "books/Trip/attachment"))
    names.insert(entry.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"Trip.txt", "report (2).pdf"}));
}

// Closing the editor deletes the working folder: a book with unsaved work is asked about
// first, and stays open unless it was saved or the user lets it go.
TEST_F(ProjectCommandsTest, ClosingWithUnsavedWorkAsksFirst) {
  enum class Book { Saved, Changed, NeverSaved, Demo };
  struct Case {
    const char* name;
    Book book;
    std::vector<MessageAnswer> answers;
    std::vector<QString> saveAs;
    bool closes;
    QStringList asked;
    bool exitCommand = false;  // File > Exit instead of the window's close button
    bool saveFails = false;
  };
  const QString question = "UI 44 @ Leafcast - Trip.xml";
  const Case cases[] = {
      {"saved, unchanged", Book::Saved, {}, {}, true, {}},
      {"demo as opened", Book::Demo, {}, {}, true, {}},
      {"changed, cancel", Book::Changed, {MessageAnswer::Cancel}, {}, false, {question}},
      {"changed, no", Book::Changed, {MessageAnswer::No}, {}, true, {question}, true},
      {"changed, yes saves", Book::Changed, {MessageAnswer::Yes}, {}, true, {question}},
      {"changed, yes, the save fails",
       Book::Changed,
       {MessageAnswer::Yes},
       {},
       false,
       {question, "error"},
       false,
       true},
      {"never saved, yes, save as cancelled",
       Book::NeverSaved,
       {MessageAnswer::Yes},
       {QString()},
       false,
       {"UI 44 @ Leafcast", "save dialog"}},
      {"never saved, yes, save as",
       Book::NeverSaved,
       {MessageAnswer::Yes},
       {Path("books/Mine.xml")},
       true,
       {"UI 44 @ Leafcast", "save dialog"},
       true},
  };
  fs::copy(fs::path(LEAFCAST_SOURCE_DIR) / "data/Demo", AppDir() + "/Demo", fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tfrmleafcast& form = StartShown();
    if (c.book == Book::Demo) {
      emit form.DemoRequested();
    } else {
      if (c.book != Book::NeverSaved) SaveTrip(form);
      AddPage(form, "2.jpg");
      form.FModified = c.book != Book::Saved;
      if (c.book == Book::Saved) ASSERT_TRUE(form.projectCommands->actSaveProjectExecute());
    }
    FDialogs.Log.clear();
    // The window waits for input, as it does after every command.
    WaitForInput();
    EXPECT_EQ(form.isWindowModified(), c.book == Book::Changed || c.book == Book::NeverSaved);
    EXPECT_EQ(form.windowTitle().endsWith("[*]"), form.isWindowModified());
    const std::string pictures = form.FNormalPicDir.toStdString();
    if (c.saveFails) {
      fs::rename(pictures, FTemp / "moved");
      fs::create_directory_symlink(FTemp / "moved", pictures);
    }
    for (MessageAnswer answer : c.answers) FDialogs.MessageAnswers.push_back(answer);
    for (const QString& answer : c.saveAs) FDialogs.SaveAnswers.push_back(answer);

    if (c.exitCommand)
      form.mniExit1->trigger();
    else
      form.close();
    QStringList asked = Asked();
    if (c.saveFails && asked.size() == 2 && FDialogs.Log.back().Icon == MessageIcon::Error) asked.back() = "error";
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(fs::exists(WorkDir()), !c.closes);
    EXPECT_EQ(form.isVisible(), !c.closes);
    if (c.answers == std::vector<MessageAnswer>{MessageAnswer::Yes} && c.closes && c.book == Book::Changed)
      EXPECT_NE(ReadFile(FTemp / "books/Trip/Trip.xml").find("2.jpg"), std::string::npos);
    if (c.saveFails) {
      fs::remove(pictures);
      fs::rename(FTemp / "moved", pictures);
    }
    FDialogs.Log.clear();
    FDialogs.MessageAnswers.clear();
    FDialogs.SaveAnswers.clear();
    if (!c.closes) {
      // A request to end the program closes without a question.
      Close();
      EXPECT_TRUE(Asked().isEmpty());
      EXPECT_FALSE(fs::exists(WorkDir()));
    }
    fs::remove_all(FTemp / "books");
  }
}

// A save that meets a full disk says so, naming the file, and the last saved copy stays.
TEST_F(ProjectCommandsTest, AFullDiskSaysSoAndKeepsTheLastSavedCopy) {
  const SmallDisk disk(FTemp / "books", 256);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  const auto before = Snapshot(FTemp / "books/Trip");
  const struct {
    const char* name;
    const char* named;           // the file the message names, in the project folder
    std::function<void()> grow;  // what the new copy needs room for
  } cases[] = {
      {"a page picture", "normalpic/2.jpg",
       [&] {
         QImage noise(400, 400, QImage::Format_RGB32);
         for (int y = 0; y < noise.height(); ++y)
           for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
         noise.save(form.FNormalPicDir + "/2.jpg", "JPG", 100);
         auto step = std::make_shared<lc::TStepItems>();
         step->FPath = form.FNormalPicDir + "/2.jpg";
         form.FStepList.AddStep(step);
         form.ievMleft->appendImage(step->FPath);
       }},
      {"the project file", "Trip.xml",
       [&] {
         QString text;
         for (int i = 0; i < 12000; ++i) text += QString::number(i * 7919 % 104729, 36);
         form.FStepList.GetStep(0)->FDescription = text;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.grow();
    {
      QFile filler(Path("books/filler"));
      ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
      const QByteArray block(4096, 'x');
      while (filler.write(block) == block.size() && filler.flush()) {
      }
    }
    // Room for a little, not for the new copy.
    QFile(Path("books/filler")).resize(QFileInfo(Path("books/filler")).size() - 16 * 1024);
    form.FModified = true;
    try {
      form.projectCommands->actSaveProjectExecute();
      ADD_FAILURE() << "the save went through";
    } catch (const lc::ProjectFileError& error) {
      EXPECT_NE(std::string(error.what()).find("No space left on device"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find("\"" + FTemp / "books/Trip/" + c.named + "\""), std::string::npos)
          << error.what();
      // The hidden copy being made is nothing the user knows of.
      EXPECT_EQ(std::string(error.what()).find(".saving-"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(form.FModified);
    EXPECT_EQ(Snapshot(FTemp / "books/Trip"), before);
    fs::remove(FTemp / "books/filler");
    if (form.FStepList.StepCount() > 1) {
      form.FStepList.RemoveStep(form.FStepList.GetStep(1).get());
      form.ievMleft->removeImage(1);
    }
  }
}

// The editor empties or replaces some folders by itself: the working folder (at every import,
// and as a whole when it closes) and the parts of the open project's folder (at its every
// save). A project saved where one of them would take it away (or where it would replace one
// of them) is refused by name before anything is written. Elsewhere, the open project's own
// folder and a folder beside its parts among them, the project is saved and outlives an
// import, an open and a save of the open project byte for byte.
TEST_F(ProjectCommandsTest, AProjectIsSavedOnlyWhereTheEditorTakesNothingAway) {
  common::UiStrings[85] = "Refused: \"%s\"";
  fs::create_directories(Data("Corvale"));
  fs::create_directory_symlink(Data("Corvale/leafcast"), FTemp / "linked work");
  struct Case {
    const char* name;
    std::string open;    // the open project, saved first
    std::string chosen;  // then Save Project as
    bool saved;
  };
  const Case cases[] = {
      {"the working files folder", "books/Trip.xml", Data("Corvale/leafcast/files.xml"), false},
      {"the working folder itself", "books/Trip.xml", Data("Corvale/leafcast.xml"), false},
      {"a folder holding the working folder", "books/Trip.xml", Data("Corvale.xml"), false},
      {"the working folder through a link", "books/Trip.xml", FTemp / "linked work/normalpic.xml", false},
      {"the open project's picture folder", "books/Trip.xml", FTemp / "books/Trip/normalpic.xml", false},
      {"inside the open project's logo folder", "books/Trip.xml", FTemp / "books/Trip/logo/Deep.xml", false},
      {"a folder whose attachments hold the open project", "shelf/attachment/Trip.xml", FTemp / "shelf.xml", false},
      {"the open project's folder", "books/Trip.xml", FTemp / "books/Trip.xml", true},
      {"a sub-folder of the open project's folder", "books/Trip.xml", FTemp / "books/Trip/Sub.xml", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tfrmleafcast& form = StartShown();
    AddPage(form, "1.jpg");
    FDialogs.SaveAnswers.push_back(Path(c.open));
    ASSERT_TRUE(form.projectCommands->actSaveProjectAsExecute());
    const QString open = form.FProjectFile;
    const std::string openFolder = QFileInfo(open).absolutePath().toStdString();
    const auto openBefore = Snapshot(openFolder);
    AddPage(form, "2.jpg");
    form.FModified = true;

    const QFileInfo chosen(QString::fromStdString(c.chosen));
    const QString folder = chosen.absolutePath() + "/" + chosen.completeBaseName();
    const QString xml = folder + "/" + chosen.fileName();
    const auto everything = Snapshot(FTemp.Path());
    FDialogs.Log.clear();
    FDialogs.SaveAnswers.push_back(chosen.filePath());
    FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
    EXPECT_EQ(form.projectCommands->actSaveProjectAsExecute(), c.saved);
    std::map<std::string, std::string> saved;
    if (c.saved) {
      EXPECT_EQ(form.FProjectFile, xml);
      saved = Snapshot(folder.toStdString());
      EXPECT_TRUE(saved.count("normalpic/2.jpg"));
    } else {
      EXPECT_EQ(Asked().join(" | ").toStdString(),
                ("save dialog | Refused: \"" + folder + "\" @ Leafcast - Trip.xml").toStdString());
      EXPECT_EQ(Changed(everything, Snapshot(FTemp.Path())), std::set<std::string>{}) << "nothing is written";
      EXPECT_EQ(form.FProjectFile, open);
      EXPECT_TRUE(form.FModified);
      EXPECT_EQ(form.historyfile->ShownFiles().value(0).toStdString(), open.toStdString()) << "not on the recent list";
    }

    // An import, then the open project opened and saved again, then the saved one opened.
    form.ResetBook();
    FDialogs.OpenAnswers.push_back({open});
    form.actOpenProject->trigger();
    ASSERT_EQ(form.FProjectFile, open);
    EXPECT_TRUE(form.projectCommands->actSaveProjectExecute());
    if (c.saved) {
      FDialogs.OpenAnswers.push_back({xml});
      form.actOpenProject->trigger();
      EXPECT_EQ(form.FStepList.StepCount(), 2);
      EXPECT_EQ(Changed(saved, Snapshot(folder.toStdString())), std::set<std::string>{});
    } else {
      EXPECT_EQ(form.FStepList.StepCount(), 1);
      EXPECT_EQ(Changed(openBefore, Snapshot(openFolder)), std::set<std::string>{});
    }
    FDialogs.Log.clear();
    Close();
    for (const char* made : {"books", "shelf"}) fs::remove_all(FTemp / made);
  }
}

// A project opened from inside the working folder (copied there by hand, or saved there by
// an earlier version) would be saved where the next import deletes it: Save refuses it by
// name, and Save Project as takes the book elsewhere.
TEST_F(ProjectCommandsTest, SaveRefusesAProjectLyingInTheWorkingFolder) {
  common::UiStrings[85] = "Refused: \"%s\"";
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  const QString inside = QString::fromStdString(WorkDir()) + "shelf/Trip";
  fs::create_directories(inside.toStdString());
  fs::copy(FTemp / "books/Trip", inside.toStdString(), fs::copy_options::recursive);
  FDialogs.OpenAnswers.push_back({inside + "/Trip.xml"});
  form.actOpenProject->trigger();
  ASSERT_EQ(form.FProjectFile, inside + "/Trip.xml");
  AddPage(form, "2.jpg");
  form.FModified = true;
  const auto before = Snapshot(inside.toStdString());

  FDialogs.Log.clear();
  EXPECT_FALSE(form.projectCommands->actSaveProjectExecute());
  EXPECT_EQ(Asked().join(" | ").toStdString(), ("Refused: \"" + inside + "\" @ Leafcast - Trip.xml").toStdString());
  EXPECT_EQ(Changed(before, Snapshot(inside.toStdString())), std::set<std::string>{});
  EXPECT_TRUE(form.FModified);

  FDialogs.SaveAnswers.push_back(Path("books/Again.xml"));
  EXPECT_TRUE(form.projectCommands->actSaveProjectAsExecute());
  EXPECT_TRUE(fs::exists(FTemp / "books/Again/normalpic/2.jpg"));
}

// Whatever stops a save (a file where its folder goes, a disk that takes no writing), the
// message names the place the user chose and the system's own reason, and the last saved
// copy stays as it was.
TEST_F(ProjectCommandsTest, AFailedSaveNamesTheUsersPathAndTheSystemsReason) {
  Tfrmleafcast& form = StartShown();
  AddPage(form, "1.jpg");
  const auto saveFails = [&](const std::function<bool()>& save, const std::string& path, int reason) {
    try {
      save();
      ADD_FAILURE() << "the save went through";
    } catch (const lc::ProjectFileError& error) {
      const std::string told = error.what();
      EXPECT_NE(told.find("\"" + path + "\""), std::string::npos) << told;
      EXPECT_NE(told.find(std::strerror(reason)), std::string::npos) << told;
      EXPECT_EQ(told.find(".saving-"), std::string::npos) << told;
    }
  };
  WriteFile(FTemp / "notes", "a file");
  FDialogs.SaveAnswers.push_back(Path("notes/Trip.xml"));
  saveFails([&] { return form.projectCommands->actSaveProjectAsExecute(); }, FTemp / "notes/Trip", ENOTDIR);

  const SmallDisk disk(FTemp / "books", 1024);
  if (!disk.Mounted()) GTEST_SKIP() << disk.Reason();
  const QString xml = SaveTrip(form);
  const auto before = Snapshot(FTemp / "books/Trip");
  ASSERT_TRUE(disk.MakeReadOnly());
  AddPage(form, "2.jpg");
  form.FModified = true;
  saveFails([&] { return form.projectCommands->actSaveProjectExecute(); }, FTemp / "books/Trip", EROFS);
  FDialogs.SaveAnswers.push_back(Path("books/Other.xml"));
  saveFails([&] { return form.projectCommands->actSaveProjectAsExecute(); }, FTemp / "books/Other", EROFS);
  EXPECT_EQ(Changed(before, Snapshot(FTemp / "books/Trip")), std::set<std::string>{});
  EXPECT_EQ(form.FProjectFile, xml);
  EXPECT_TRUE(form.FModified);
}

}  // namespace

// An open puts the project's folders in place of the working folder's: with a link in
// place of the working folder's "files", that would move aside and delete what the link
// leads to. The open stops first, naming the link, and the book stays.
TEST_F(ProjectCommandsTest, AnOpenNeverReplacesFoldersThroughALink) {
  Tfrmleafcast& form = StartShown();
  const QString xml = SaveTrip(form);
  const std::string files = WorkDir() + "files";
  const std::string elsewhere = FTemp / "elsewhere";
  fs::rename(files, elsewhere);
  WriteFile(elsewhere + "/normalpic/precious.jpg", "precious");
  fs::create_directory_symlink(elsewhere, files);
  const auto before = Snapshot(elsewhere);

  FDialogs.OpenAnswers.push_back({xml});
  try {
    form.projectCommands->actOpenProjectExecute();
    ADD_FAILURE() << "the project was opened";
  } catch (const lc::ProjectFileError& error) {
    EXPECT_NE(std::string(error.what()).find("\"" + files + "\""), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos) << error.what();
  }
  EXPECT_EQ(Snapshot(elsewhere), before);
  EXPECT_TRUE(fs::is_symlink(files));
  EXPECT_EQ(form.FStepList.StepCount(), 1);
  EXPECT_EQ(form.FProjectFile, xml);
}
