/*
 * Tests the window's start and end around its private working folder under the data home. The
 * first start builds it with owner-only folders and copies in the installed viewer. A later start
 * reuses what a crash left, renews the viewer and clears the scratch that a broken Preview or
 * Publish run left. Closing or destroying the window removes the folder without a question and
 * without following links out of it. Further tests check the empty book's state, where the window
 * opens on one or two screens, the first showing, Exit, Fit, drops and the demo label.
 */
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "platform/flash/movie_view.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest/QTest>

#include <sys/stat.h>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace {

// In the same order as the six folder fields compared in the first test below.
const char* const kSubFolders[] = {"files/normalpic",  "files/attachment", "files/modepic",
                                   "files/userconfig", "files/logo",       "files/backgroundmusic"};

using StartUpTest = MainWindowFixture;

}  // namespace

TEST_F(StartUpTest, FirstStartBuildsThePrivateWorkingFolder) {
  InstallViewer();
  Tfrmleafcast& form = Start();

  // WorkDir() ends with a slash, so each expected sub-folder is a plain concatenation.
  EXPECT_EQ(form.FWorkDir.toStdString(), WorkDir());
  const QString fields[] = {form.FNormalPicDir,  form.FAttachDir, form.FModePicDir,
                            form.FUserConfigDir, form.FLogoDir,   form.FMusicDir};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(fields[i].toStdString(), WorkDir() + kSubFolders[i]);
    EXPECT_TRUE(fs::is_directory(fields[i].toStdString())) << kSubFolders[i];
    // Owner-only permission bits, 0700, on each sub-folder, on the working folder and on its
    // parent under the data home.
    EXPECT_EQ(ModeOf(fields[i].toStdString()), 0700u) << kSubFolders[i];
  }
  EXPECT_EQ(ModeOf(WorkDir()), 0700u);
  EXPECT_EQ(ModeOf(Data("Corvale")), 0700u);

  EXPECT_EQ(ReadFile(WorkDir() + "Presenter.js"), "// viewer of this installation\n");
  EXPECT_EQ(ReadFile(WorkDir() + "effectpreview/SlideShow.js"), "// effect preview\n");
  EXPECT_TRUE(fs::is_regular_file(WorkDir() + "effectpreview/files/userconfig/UserConfig.xml"));
  EXPECT_EQ(form.flsEffect->Movie().toStdString(), WorkDir() + "effectpreview/SlideShow.js");
  EXPECT_TRUE(form.flsEffect->HasMovie());
  // A normal start shows no dialog.
  EXPECT_TRUE(FDialogs.Log.empty());
}

TEST_F(StartUpTest, StateOfTheEmptyBook) {
  Tfrmleafcast& form = Start();
  EXPECT_EQ(form.FStepList.StepCount(), 0);
  // Even an empty book has a current step, one that holds no objects.
  ASSERT_NE(form.FCurrentStep, nullptr);
  EXPECT_EQ(form.FCurrentStep->VectCount(), 0);
  EXPECT_TRUE(form.FCurrentImage.isEmpty());
  EXPECT_TRUE(form.FThumbList.isEmpty());
  EXPECT_TRUE(form.FAttachmentLines.isEmpty());
  EXPECT_TRUE(form.FProjectFile.isEmpty());
  EXPECT_FALSE(form.FHasProjectFile);
  EXPECT_FALSE(form.FModified);
  EXPECT_EQ(form.FSequenceNo, 1);
  EXPECT_FALSE(form.FThumbMouseDown);
  EXPECT_EQ(form.FDownX, 0);
  EXPECT_EQ(form.FDownY, 0);
  EXPECT_TRUE(form.FExeConfigPath.isEmpty());

  EXPECT_EQ(form.windowTitle(), "Leafcast");
  EXPECT_EQ(ApplicationTitle(), "Leafcast");
  EXPECT_TRUE(form.pnlToolBar->isHidden());
  EXPECT_TRUE(form.pnlLeftTool->isHidden());
  EXPECT_TRUE(form.pnlPixel->isHidden());
  EXPECT_FALSE(form.tmrVisibleLeft->isActive());
  EXPECT_EQ(form.tmrVisibleLeft->interval(), 3000);
  EXPECT_EQ(form.tbZoom->value(), 100);
  EXPECT_TRUE(form.acceptDrops());
  EXPECT_GT(form.cbbFontName->count(), 0);
  // The least size equals the opening size.
  EXPECT_EQ(form.minimumSize(), QSize(1100, 717));
  EXPECT_EQ(form.size(), QSize(1100, 717));
}

// The window opens inside the work area of its screen: centred with its size where there is
// room, and where the screen is smaller than the window's least size, that size gives way, so
// that the bottom bar never lies off the screen or under a panel.
TEST_F(StartUpTest, TheWindowOpensInsideTheWorkAreaOfItsScreen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  ASSERT_GE(screens.size(), 2);
  Tfrmleafcast& form = Start();
  const QRect desk = screens[0]->availableGeometry();
  // QRect::center() rounds down, so a 1100 x 717 window whose top-left is the work area's centre
  // less 549, 358 has the same centre as the work area.
  EXPECT_EQ(form.geometry(), QRect(desk.center() - QPoint(549, 358), QSize(1100, 717)));
  form.close();

  QScreen* small = screens[1];
  const QRect area = small->availableGeometry();
  // The test needs a second screen shorter than the window's least height of 717.
  ASSERT_LT(area.height(), 717);
  Tfrmleafcast& other = Start();
  other.setScreen(small);
  other.move(area.topLeft());
  other.show();
  // Waits up to two seconds for the window, frame included, to settle inside the small screen's
  // work area.
  ASSERT_TRUE(QTest::qWaitFor([&] { return area.contains(other.frameGeometry()); }, 2000))
      << other.frameGeometry().x() << "," << other.frameGeometry().y() << " " << other.frameGeometry().width() << " x "
      << other.frameGeometry().height();
  // The frame the desktop draws takes its part of the area too.
  const QSize frame = other.frameGeometry().size() - other.geometry().size();
  // E.g. an area of 1024 x 600 with a frame adding 0 x 30 gives a least size of 1024 x 570, and
  // the window opens at that size.
  EXPECT_EQ(other.minimumSize(), (area.size() - frame).boundedTo(QSize(1100, 717)));
  EXPECT_EQ(other.size(), other.minimumSize());
}

TEST_F(StartUpTest, LeftoverOfACrashIsReusedAndTheViewerRenewed) {
  InstallViewer();
  WriteFile(WorkDir() + "files/normalpic/1.jpg", "page one");
  // Stale copies of the viewer that the start must overwrite; the extra file in effectpreview
  // checks that the copy does not empty that folder first.
  WriteFile(WorkDir() + "Presenter.js", "// an older viewer");
  WriteFile(WorkDir() + "effectpreview/SlideShow.js", "// an older preview");
  WriteFile(WorkDir() + "effectpreview/extra.txt", "left over");

  Tfrmleafcast& form = Start();
  EXPECT_EQ(ReadFile(form.FNormalPicDir.toStdString() + "/1.jpg"), "page one");
  EXPECT_EQ(ReadFile(WorkDir() + "Presenter.js"), "// viewer of this installation\n");
  EXPECT_EQ(ReadFile(WorkDir() + "effectpreview/SlideShow.js"), "// effect preview\n");
  EXPECT_EQ(ReadFile(WorkDir() + "effectpreview/extra.txt"), "left over");
  for (const char* sub : kSubFolders) EXPECT_TRUE(fs::is_directory(WorkDir() + sub)) << sub;
}

// A Preview or Publish run that the program did not see to its end (killed, or the machine
// stopped) leaves its scratch in the working folder, and may leave a hidden copy beside the
// last book: the old book after a folder exchange, or the old and the new one between two
// renames. The next start removes the one and resolves the other, and keeps the book.
TEST_F(StartUpTest, WhatARunEndedMidwayLeftGoesAtTheNextStart) {
  InstallViewer();
  const std::string out = FTemp / "out";
  editor::GlobalSettings->FlashType = 0;
  editor::GlobalSettings->FlashSavePath = out;
  editor::GlobalSettings->FlashName = "book";
  // Each case sets up copies beside the saved book named "My Flash" in the save folder, and states
  // what that book holds once the next start has run.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> beside;  // hidden copy, the book it holds
    const char* published;                                    // the book "My Flash" holds, if any
    const char* kept;                                         // the book it holds afterwards
  } cases[] = {
      {"after the exchange", {{".My Flash.new", "old"}}, "new", "new"},
      {"between two renames", {{".My Flash.old", "old"}, {".My Flash.new", "new"}}, nullptr, "old"},
      {"before the first move", {{".My Flash.new", "half"}, {".My Flash.new-2", "half"}}, "old", "old"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty save folder.
    fs::remove_all(out);
    for (const auto& [copy, book] : c.beside) WriteFile(out + "/" + copy + "/book.html", book);
    if (c.published) WriteFile(out + "/My Flash/book.html", c.published);
    // Closing at the end of each pass removes the working folder, so its leftovers are written
    // again before every start.
    WriteFile(WorkDir() + "files/normalpic/1.jpg", "page one");
    WriteFile(WorkDir() + "Publish/files/normalpic/1.jpg", "flattened");
    WriteFile(WorkDir() + "Preview/Presenter.js", "viewer");
    WriteFile(WorkDir() + "files.zip", "archive");
    WriteFile(WorkDir() + "files.zip.Ab12Cd", "half an archive");
    WriteFile(WorkDir() + "book.html", "<html/>");

    Start();
    std::set<std::string> work;
    for (const auto& entry : fs::directory_iterator(WorkDir())) work.insert(entry.path().filename().string());
    // Only the viewer, the effect preview and the files tree remain; the Publish and Preview
    // folders, the archive and its partial copy, and the page are gone.
    EXPECT_EQ(work, (std::set<std::string>{"Presenter.js", "effectpreview", "files"}));
    EXPECT_EQ(ReadFile(WorkDir() + "files/normalpic/1.jpg"), "page one");
    std::set<std::string> saved;
    for (const auto& entry : fs::directory_iterator(out)) saved.insert(entry.path().filename().string());
    // Whatever the case, only the book itself is left in the save folder, holding the content the
    // case names.
    EXPECT_EQ(saved, std::set<std::string>{"My Flash"});
    EXPECT_EQ(ReadFile(out + "/My Flash/book.html"), c.kept);
    Close();
  }
}

TEST_F(StartUpTest, MissingInstalledFilesAreNotReported) {
  WriteFile(WorkDir() + "Presenter.js", "// from an earlier run");
  Tfrmleafcast& form = Start();
  for (const char* sub : kSubFolders) EXPECT_TRUE(fs::is_directory(WorkDir() + sub)) << sub;
  // Without InstallViewer there is nothing to copy, so no effect-preview folder appears and no
  // movie is loaded.
  EXPECT_FALSE(fs::exists(WorkDir() + "effectpreview"));
  EXPECT_FALSE(form.flsEffect->HasMovie());
  // A failed copy leaves what was there.
  EXPECT_EQ(ReadFile(WorkDir() + "Presenter.js"), "// from an earlier run");
  EXPECT_TRUE(FDialogs.Log.empty());
}

TEST_F(StartUpTest, ClosingRemovesTheWorkingFolderWithoutAsking) {
  InstallViewer();
  Tfrmleafcast& form = Start();
  WriteFile(form.FNormalPicDir.toStdString() + "/1.jpg", "an imported page");
  // Marked modified, yet closing still asks nothing, as the empty dialog log shows.
  form.FModified = true;
  form.show();
  Close();
  EXPECT_FALSE(fs::exists(WorkDir()));
  // Only the working folder goes; its parent under the data home stays.
  EXPECT_TRUE(fs::is_directory(Data("Corvale")));
  EXPECT_TRUE(FDialogs.Log.empty());
  EXPECT_EQ(form.FStepList.StepCount(), 0);
  EXPECT_FALSE(form.flsEffect->HasMovie());
}

TEST_F(StartUpTest, ClosingNeverFollowsLinksOutOfTheWorkingFolder) {
  const std::string outside = FTemp / "outside";
  WriteFile(outside + "/keep.txt", "not the editor's");
  Tfrmleafcast& form = Start();
  fs::create_directory_symlink(outside, form.FAttachDir.toStdString() + "/linked");
  fs::create_symlink(outside + "/keep.txt", WorkDir() + "keep-link.txt");
  Close();
  // symlink_status checks the path itself, so a link left in place of the folder would also fail.
  EXPECT_FALSE(fs::exists(fs::symlink_status(WorkDir())));
  // The file the links pointed at survives.
  EXPECT_EQ(ReadFile(outside + "/keep.txt"), "not the editor's");
}

TEST_F(StartUpTest, DestroyedWithoutClosingStillCleansUp) {
  Start();
  FForm.reset();
  EXPECT_FALSE(fs::exists(WorkDir()));
}

TEST_F(StartUpTest, FirstShowSelectsTheFirstTabAndTheSecondEffect) {
  Tfrmleafcast& form = Start();
  // Set before the first show, which must move back to the first tab.
  form.pgc1->setCurrentWidget(form.tsCode);
  form.show();
  EXPECT_EQ(form.pgc1->currentIndex(), 0);
  EXPECT_EQ(form.lstEffectLists->currentRow(), 1);
  EXPECT_EQ(form.lstEffectLists->count(), 39);
  EXPECT_FALSE(form.pgc1->isTabVisible(form.pgc1->indexOf(form.tsCode)));
  // Only the first showing does this.
  form.hide();
  // A row chosen between two showings survives the second show.
  form.lstEffectLists->setCurrentRow(5);
  form.show();
  EXPECT_EQ(form.lstEffectLists->currentRow(), 5);
}

TEST_F(StartUpTest, ExitClosesTheWindow) {
  Tfrmleafcast& form = Start();
  form.show();
  form.mniExit1->trigger();
  EXPECT_FALSE(form.isVisible());
  // Exit both hides the window and removes the working folder.
  EXPECT_FALSE(fs::exists(WorkDir()));
}

TEST_F(StartUpTest, FitSetsTheZoomBackTo100) {
  Tfrmleafcast& form = Start();
  form.ievPreview->setZoom(250);
  form.tbZoom->setValue(250);
  form.lblZoom->setText("250%");
  form.btnfit->click();
  // Fit resets the view, the label and the slider together.
  EXPECT_EQ(form.ievPreview->zoom(), 100.0);
  EXPECT_EQ(form.lblZoom->text(), "100%");
  EXPECT_EQ(form.tbZoom->value(), 100);
}

TEST_F(StartUpTest, DroppedFilesAreHandedOnAndOtherDropsRefused) {
  Tfrmleafcast& form = Start();
  QStringList dropped;
  QObject::connect(&form, &Tfrmleafcast::FilesDropped, [&](const QMimeData* drop) {
    for (const QUrl& url : drop->urls()) dropped << url.toLocalFile();
  });

  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/a.pdf"), QUrl::fromLocalFile("/tmp/b.pdf")});
  // A drag carrying file URLs is accepted on entry, and the drop hands the same MIME data on
  // through FilesDropped.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&form, &drop);
  EXPECT_EQ(dropped, QStringList({"/tmp/a.pdf", "/tmp/b.pdf"}));

  QMimeData text;
  text.setText("just text");
  QDragEnterEvent textEnter(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Starts refused, so the check sees only whether the window accepts a text-only drag.
  textEnter.setAccepted(false);
  QCoreApplication::sendEvent(&form, &textEnter);
  EXPECT_FALSE(textEnter.isAccepted());
}

TEST_F(StartUpTest, DemoLabelClickIsHandedOn) {
  Tfrmleafcast& form = Start();
  form.show();
  QSignalSpy demo(&form, &Tfrmleafcast::DemoRequested);
  QTest::mouseClick(form.lbdemo, Qt::LeftButton);
  // Exactly one signal for one click.
  EXPECT_EQ(demo.size(), 1);
}
