#include "editor/mainwindow/page_list.h"

#include "common/ui_strings.h"
#include "editor/book/step_list.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace lc {
namespace {

// A working folder with page pictures 1.jpg .. n.jpg, their viewer thumbnails and a
// narration, the main-window fields and controls the page list needs, and hooks
// that count their calls.
class PageListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    workDir = temp.path() + "/";
    normalPicDir = workDir + "files/normalpic";
    modePicDir = workDir + "files/modepic";
    ASSERT_TRUE(QDir().mkpath(normalPicDir));
    ASSERT_TRUE(QDir().mkpath(modePicDir));
    ASSERT_TRUE(QDir().mkpath(workDir + "files/backgroundmusic"));

    auto* layout = new QVBoxLayout(&window);
    list = new ThumbListView;
    view = new VectView;
    memo = new QPlainTextEdit;
    time = new QSpinBox;
    time->setRange(1, 999);
    effects = new QListWidget;
    for (int i = 1; i <= 39; ++i) effects->addItem(QString::number(i));
    transition = new QComboBox;
    for (int i = 1; i <= 10; ++i) transition->addItem(QString::number(i) + " seconds");
    slide = new QLabel("Slide 0 of 0");
    demo = new QLabel("Click to see demo");
    tabs = new QTabWidget;
    attachments = new QWidget;
    tabs->addTab(new QWidget, "Transition");
    tabs->addTab(attachments, "Attachment");
    for (QWidget* w : std::initializer_list<QWidget*>{list, view, memo, time, effects, transition, slide, demo, tabs})
      layout->addWidget(w);
    list->setMinimumSize(185, 400);
    removeLeft = new QAction(&window);
    removeAll = new QAction(&window);
    publish = new QAction(&window);
    blur = new QAction(&window);

    // The description handler of the transition controls: writes into the
    // selected page.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this] {
      ++descriptionWrites;
      const int s = list->selectedIndex();
      if (s >= 0 && s < steps.StepCount()) steps.GetStep(s)->FDescription = memo->toPlainText();
    });

    PageListUi ui;
    ui.ievMleft = list;
    ui.ievPreview = view;
    ui.mmoDescription = memo;
    ui.udTime = time;
    ui.edttime = time;
    ui.lstEffectLists = effects;
    ui.cbbTransitionTime = transition;
    ui.lblSlide = slide;
    ui.lbdemo = demo;
    ui.pageTabs = tabs;
    ui.tsAttachment = attachments;
    ui.pageActions = {publish};
    ui.actRemoveLeft = removeLeft;
    ui.actRemoveAll = removeAll;
    ui.toolActions = {blur};
    PageListHooks hooks;
    hooks.ResetEffectControls = [this] { ++effectResets; };
    hooks.ResetCaption = [this] { ++captionResets; };
    hooks.Dialogs = &dialogs;
    hooks.CreateWorkFolders = [this] {
      QDir().mkpath(normalPicDir);
      ++folderCreations;
    };
    hooks.ShowError = [this](const QString& message) { errors << message; };
    pages = std::make_unique<PageList>(PageListState{steps, currentStep, currentImage, modified, workDir, modePicDir},
                                       ui, hooks);
    window.resize(400, 900);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void addPages(int count) {
    for (int i = 1; i <= count; ++i) {
      QImage page(200, 260, QImage::Format_RGB32);
      page.fill(QColor::fromHsv(i * 50 % 360, 180, 230));
      const QString name = QString::number(i) + ".jpg";
      const QString path = normalPicDir + "/" + name;
      ASSERT_TRUE(page.save(path));
      ASSERT_TRUE(page.scaled(105, 140).save(modePicDir + "/" + name));
      auto step = pages->AppendPage(path);
      step->FDescription = "Description of " + QString::number(i);
      step->FRetainTime = 10 + i;
      step->FEffectIndex = i;
      step->FTransitionTime = i;
      step->FPlayName = workDir + "files/backgroundmusic/" + QString::number(i) + ".mp3";
      QFile sound(step->FPlayName);
      ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
      list->item(list->imageCount() - 1).infoText = "Page " + QString::number(i);
    }
  }

  // Page names in thumbnail order, and checks that the book has the same order.
  QStringList order() const {
    QStringList names;
    for (int i = 0; i < list->imageCount(); ++i) {
      names << QFileInfo(list->imageFileName(i)).baseName();
      EXPECT_EQ(steps.GetStep(i)->FPath, list->imageFileName(i)) << i;
    }
    EXPECT_EQ(steps.StepCount(), list->imageCount());
    return names;
  }

  // Mouse clicks reach only thumbnails in sight.
  void scrollTo(int index) { list->verticalScrollBar()->setValue(index * list->thumbGeometry().cellHeight()); }

  QPoint centreOf(int index) const { return ThumbRect(list->thumbGeometry(), index, list->scrollOffset()).center(); }

  QTemporaryDir temp;
  QString workDir, normalPicDir, modePicDir;
  TStepList steps;
  std::shared_ptr<TStepItems> currentStep = std::make_shared<TStepItems>();
  QString currentImage;
  bool modified = false;

  QWidget window;
  ThumbListView* list;
  VectView* view;
  QPlainTextEdit* memo;
  QSpinBox* time;
  QListWidget* effects;
  QComboBox* transition;
  QLabel* slide;
  QLabel* demo;
  QTabWidget* tabs;
  QWidget* attachments;
  QAction *removeLeft, *removeAll, *publish, *blur;
  std::unique_ptr<PageList> pages;

  ScriptedDialogs dialogs;
  int effectResets = 0, captionResets = 0, folderCreations = 0, descriptionWrites = 0;
  QStringList errors;
};

TEST_F(PageListTest, SelectingAPageShowsItWithItsObjectsAndSettings) {
  addPages(3);
  auto box = std::make_shared<TvectItem>();
  box->FKind = 2;
  box->FLeft = "10";
  box->FTop = "10";
  box->FRight = "50";
  box->FBottom = "60";
  box->FFontHeight = "0";
  box->FLineWidth = "3";
  steps.GetStep(1)->AddVect(box);
  view->document().addObject();  // left over from the page shown before

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
  EXPECT_EQ(currentStep, steps.GetStep(1));
  EXPECT_EQ(currentImage, list->imageFileName(1));
  EXPECT_EQ(view->document().picture().size(), QSize(200, 260));
  ASSERT_EQ(view->document().objectCount(), 1);
  EXPECT_EQ(VectItemOf(view->document().object(0)), box);
  EXPECT_EQ(memo->toPlainText(), "Description of 2");
  EXPECT_EQ(time->value(), 12);
  EXPECT_EQ(effects->currentRow(), 2);
  EXPECT_EQ(transition->currentIndex(), 1);
  EXPECT_EQ(slide->text(), "Page 2 of 3");
  EXPECT_TRUE(publish->isEnabled());
  // The description handler never saw the cleared memo, only the page's own text.
  EXPECT_EQ(steps.GetStep(1)->FDescription, "Description of 2");
  EXPECT_EQ(descriptionWrites, 1);
}

TEST_F(PageListTest, APageTheBookDoesNotAgreeOnIsNotShown) {
  addPages(3);
  pages->ievMleftImageSelect(0);
  const auto shown = currentStep;

  steps.GetStep(2)->FPath = "/elsewhere/9.jpg";  // thumbnail 2 has no step now
  pages->ievMleftImageSelect(2);
  steps.MoveStep(0, 1);  // thumbnail 1 names step 1, which now sits at 0
  pages->ievMleftImageSelect(1);
  pages->ievMleftImageSelect(7);
  pages->ievMleftImageSelect(-1);

  EXPECT_EQ(currentStep, shown);
  EXPECT_EQ(currentImage, list->imageFileName(0));
  EXPECT_EQ(list->selectedIndex(), 0);
  EXPECT_EQ(memo->toPlainText(), "Description of 1");
}

TEST_F(PageListTest, ObjectsThatCannotBeMadeAreReportedAndThePageStillShows) {
  addPages(1);
  auto bad = std::make_shared<TvectItem>();
  bad->FKind = 2;
  bad->FLeft = "ten";
  steps.GetStep(0)->AddVect(bad);
  pages->ievMleftImageSelect(0);
  ASSERT_EQ(errors.size(), 1);
  EXPECT_TRUE(errors[0].contains("'ten'"));
  EXPECT_EQ(view->document().objectCount(), 0);
  EXPECT_TRUE(view->document().hasPicture());
  EXPECT_EQ(slide->text(), "Page 1 of 1");
}

TEST_F(PageListTest, EmptyBookDisablesThePageCommands) {
  pages->UpdatePageActions();
  pages->UpdateToolActions();
  EXPECT_EQ(slide->text(), "Page 0 of 0");
  EXPECT_FALSE(publish->isEnabled());
  EXPECT_FALSE(removeLeft->isEnabled());
  EXPECT_FALSE(removeAll->isEnabled());
  EXPECT_FALSE(time->isEnabled());
  EXPECT_FALSE(blur->isEnabled());
  EXPECT_FALSE(tabs->isTabVisible(1));
  EXPECT_TRUE(demo->isVisibleTo(&window));

  addPages(1);
  pages->UpdatePageActions();
  pages->UpdateToolActions();
  EXPECT_EQ(slide->text(), "Page 0 of 1");  // nothing selected yet
  EXPECT_TRUE(blur->isEnabled());
  EXPECT_TRUE(tabs->isTabVisible(1));
  EXPECT_FALSE(demo->isVisibleTo(&window));
}

TEST_F(PageListTest, DroppingReordersThumbnailsAndBookAlike) {
  addPages(6);
  struct Case {
    const char* what;
    std::vector<int> selected;
    int dropAt;  // thumbnail under the pointer; -1 below the last
    const char* expected;
  };
  const Case cases[] = {
      {"three pages to the top", {2, 3, 5}, 0, "3 4 6 1 2 5"},
      {"below the last", {0, 2}, -1, "2 4 5 6 1 3"},
      {"one down", {0}, 3, "2 3 4 1 5 6"},
      {"both sides of the mark", {1, 4}, 3, "1 3 2 5 4 6"},
  };
  for (const Case& c : cases) {
    // Start each case from the book order.
    for (int place = 0; place < 6; ++place) {
      const int from = int(order().indexOf(QString::number(place + 1)));
      list->moveImage(from, place);
      steps.MoveStep(from, place);
    }
    scrollTo(c.selected.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(c.selected.front()));
    for (std::size_t k = 1; k < c.selected.size(); ++k) {
      scrollTo(c.selected[k]);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(c.selected[k]));
    }
    ASSERT_EQ(list->selectedIndices().size(), c.selected.size()) << c.what;
    if (c.dropAt >= 0) scrollTo(c.dropAt);
    modified = false;
    const QPoint at = c.dropAt < 0
                          ? QPoint(40, ContentHeight(list->thumbGeometry(), 6) + 10 - list->scrollOffset().y())
                          : ThumbRect(list->thumbGeometry(), c.dropAt, list->scrollOffset()).topLeft() + QPoint(10, 10);
    pages->ievMleftDragDrop(at);
    EXPECT_EQ(order().join(' '), QString::fromLatin1(c.expected)) << c.what;
    EXPECT_TRUE(modified) << c.what;
  }
}

TEST_F(PageListTest, DroppingTheOnlyPageDoesNothing) {
  addPages(1);
  list->selectWithoutEvent(0);
  pages->ievMleftDragDrop(QPoint(20, 300));
  EXPECT_EQ(order(), QStringList{"1"});
  EXPECT_FALSE(modified);
}

TEST_F(PageListTest, AMouseDragMovesThePageAndRenumbersTheTopTexts) {
  addPages(3);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(0));
  const QPoint start = centreOf(0);
  const QPoint target = ThumbRect(list->thumbGeometry(), 2, list->scrollOffset()).topLeft() + QPoint(20, 20);
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
  QTest::mouseMove(list->viewport(), start + QPoint(0, 12));
  QTest::mouseMove(list->viewport(), target);
  EXPECT_EQ(list->insertionMark(), 3);  // below the last page, where it will land
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, target);
  EXPECT_EQ(order(), QStringList({"2", "3", "1"}));
  EXPECT_EQ(list->insertionMark(), -1);

  list->viewport()->grab();  // draws, asking for the texts
  for (int i = 0; i < 3; ++i) EXPECT_EQ(list->item(i).topText, "Page #" + QString::number(i + 1));
  EXPECT_EQ(list->item(0).infoText, "Page 2");  // written by the import, kept
  EXPECT_TRUE(list->item(0).topStyle.bold);
  EXPECT_EQ(list->item(0).topStyle.color, QColor(Qt::red));
}

TEST_F(PageListTest, RemovingAPageDeletesItsPicturesButKeepsItsSound) {
  addPages(3);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centreOf(1));
  ASSERT_TRUE(list->hasFocus() || window.focusWidget() == list);
  const QString sound = steps.GetStep(1)->FPlayName;
  removeLeft->trigger();
  EXPECT_EQ(order(), QStringList({"1", "3"}));
  EXPECT_FALSE(QFile::exists(normalPicDir + "/2.jpg"));
  EXPECT_FALSE(QFile::exists(modePicDir + "/2.jpg"));
  EXPECT_TRUE(QFile::exists(sound));
  EXPECT_TRUE(QFile::exists(normalPicDir + "/3.jpg"));
  // The page that took its place is selected and shown.
  EXPECT_EQ(list->selectedIndex(), 1);
  EXPECT_EQ(currentImage, list->imageFileName(1));
  EXPECT_EQ(slide->text(), "Page 2 of 2");
  EXPECT_TRUE(modified);
}

TEST_F(PageListTest, RemoveNeedsTheListFocusAndASelection) {
  addPages(2);
  memo->setFocus();
  list->selectWithoutEvent(0);
  removeLeft->trigger();
  EXPECT_EQ(list->imageCount(), 2);

  list->setFocus();
  list->selectWithoutEvent(-1);
  removeLeft->trigger();
  EXPECT_EQ(list->imageCount(), 2);
  EXPECT_EQ(steps.StepCount(), 2);
}

TEST_F(PageListTest, RemovingTheLastPageResetsTheBook) {
  addPages(1);
  pages->ievMleftImageSelect(0);
  view->document().addObject();
  modified = true;
  list->setFocus();
  removeLeft->trigger();
  EXPECT_EQ(list->imageCount(), 0);
  EXPECT_EQ(steps.StepCount(), 0);
  EXPECT_FALSE(modified);
  EXPECT_EQ(captionResets, 1);
  EXPECT_EQ(effectResets, 1);
  EXPECT_EQ(view->document().objectCount(), 0);
  EXPECT_FALSE(view->document().hasPicture());
  EXPECT_EQ(slide->text(), "Page 0 of 0");
  EXPECT_TRUE(demo->isVisibleTo(&window));
}

TEST_F(PageListTest, RemovingNeverDeletesFilesOutsideTheWorkingFolder) {
  QTemporaryDir elsewhere;
  const QString outside = elsewhere.filePath("1.jpg");
  QImage(20, 20, QImage::Format_RGB32).save(outside);
  pages->AppendPage(outside);
  addPages(1);
  list->setFocus();
  list->selectWithoutEvent(0);
  removeLeft->trigger();
  EXPECT_TRUE(QFile::exists(outside));
  // The page's viewer thumbnail of the same name in the working folder goes.
  EXPECT_FALSE(QFile::exists(modePicDir + "/1.jpg"));
  EXPECT_EQ(order(), QStringList{"1"});
}

TEST_F(PageListTest, RemoveAllAsksFirst) {
  common::UiStrings[13] = "Confirm";
  common::UiStrings[19] = "Remove all pages?";
  addPages(3);
  pages->ievMleftImageSelect(0);
  dialogs.MessageAnswers.push_back(MessageAnswer::No);
  removeAll->trigger();
  ASSERT_EQ(dialogs.Log.size(), 1u);
  EXPECT_EQ(dialogs.Log[0].Text, "Remove all pages?");
  EXPECT_EQ(dialogs.Log[0].Caption, "Confirm");
  EXPECT_EQ(dialogs.Log[0].Buttons, MessageButtons::YesNo);
  EXPECT_EQ(dialogs.Log[0].Icon, MessageIcon::Question);
  EXPECT_EQ(list->imageCount(), 3);
  EXPECT_EQ(steps.StepCount(), 3);
  EXPECT_EQ(effectResets, 1);  // reset on No as well
  EXPECT_TRUE(QFile::exists(normalPicDir + "/1.jpg"));

  dialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  modified = true;
  currentStep->AddVect(std::make_shared<TvectItem>());
  removeAll->trigger();
  EXPECT_EQ(list->imageCount(), 0);
  EXPECT_EQ(steps.StepCount(), 0);
  EXPECT_EQ(currentStep->VectCount(), 0);
  EXPECT_FALSE(modified);
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_FALSE(QFile::exists(normalPicDir + "/1.jpg"));
  EXPECT_FALSE(QFile::exists(workDir + "files/backgroundmusic"));
  EXPECT_EQ(folderCreations, 1);
  EXPECT_EQ(effectResets, 2);
  EXPECT_EQ(captionResets, 1);
  EXPECT_EQ(slide->text(), "Page 0 of 0");
  EXPECT_TRUE(demo->isVisibleTo(&window));
}

}  // namespace
}  // namespace lc
