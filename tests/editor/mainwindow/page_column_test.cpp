// The page column as the main window puts it together: the list's events reach the
// page list, the commands and short-cuts are bound, and the window's routines run.
#include "editor/widgets/app_title.h"
#include "tests/editor/mainwindow/main_window_fixture.h"

#include "common/ui_strings.h"
#include "editor/book/vect_item.h"
#include "editor/mainwindow/page_list.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// A shown main window whose book has pages 1 .. n, each picture a different size so the
// editor view tells which page it shows.
class PageColumnTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    InstallViewer();
    Start();
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
  }

  Tfrmleafcast& Form() { return *FForm; }
  lc::ThumbListView& List() { return *FForm->ievMleft; }

  QString Picture(int page) const { return FForm->FNormalPicDir + QStringLiteral("/%1.jpg").arg(page); }

  void AddPages(int count) {
    for (int page = 1; page <= count; ++page) {
      QImage picture(100 + page, 50 + page, QImage::Format_RGB32);
      picture.fill(Qt::white);
      ASSERT_TRUE(picture.save(Picture(page)));
      FForm->FPageList->AppendPage(Picture(page));
    }
    FForm->UpdatePageActions();
    FForm->UpdateToolActions();
  }

  // The book's pages by picture number, in book order; the thumbnails must agree.
  QStringList Order() {
    QStringList pages;
    for (int i = 0; i < Form().FStepList.StepCount(); ++i) {
      const QString path = Form().FStepList.GetStep(i)->FPath;
      EXPECT_EQ(List().imageFileName(i), path);
      pages << QFileInfo(path).baseName();
    }
    return pages;
  }

  QPoint CentreOf(int index) { return lc::ThumbRect(List().thumbGeometry(), index, List().scrollOffset()).center(); }

  QSize ShownPicture() { return Form().ievPreview->document().picture().size(); }
};

}  // namespace

TEST_F(PageColumnTest, AClickShowsThePage) {
  AddPages(3);
  ASSERT_EQ(List().imageCount(), 3);
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CentreOf(1));
  EXPECT_EQ(Form().FCurrentImage, Picture(2));
  EXPECT_EQ(Form().FCurrentStep, Form().FStepList.GetStep(1));
  EXPECT_EQ(ShownPicture(), QSize(102, 52));
  EXPECT_EQ(Form().lblSlide->text(), "Page 2 of 3");
  for (QAction* action : {Form().actPublish, Form().actRemoveLeft, Form().actLine, Form().actSequence})
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
  EXPECT_TRUE(Form().lbdemo->isHidden());
}

TEST_F(PageColumnTest, ADragWithTheMouseReordersThePages) {
  AddPages(3);
  QWidget* surface = List().viewport();
  const QPoint start = CentreOf(0);
  const QPoint below = lc::ThumbRect(List().thumbGeometry(), 2, List().scrollOffset()).topLeft() + QPoint(20, 20);
  QTest::mousePress(surface, Qt::LeftButton, {}, start);
  QTest::mouseMove(surface, start + QPoint(0, 12));
  QTest::mouseMove(surface, below);
  QTest::mouseRelease(surface, Qt::LeftButton, {}, below);
  EXPECT_EQ(Order(), QStringList({"2", "3", "1"}));
  EXPECT_TRUE(Form().FModified);
  // The page shown went along with its thumbnail.
  EXPECT_EQ(Form().FCurrentImage, Picture(1));
  EXPECT_EQ(Form().lblSlide->text(), "Page 3 of 3");
  // Moving over the list also arms the timer that hides the drawing tools.
  EXPECT_TRUE(Form().tmrVisibleLeft->isActive());
}

// Del removes the selected page only while the list has the focus: typed in the
// description it edits the text.
TEST_F(PageColumnTest, DelRemovesThePageOnlyFromTheList) {
  AddPages(3);
  QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, CentreOf(1));
  Form().mmoDescription->setFocus();
  QTest::keyClick(Form().mmoDescription, Qt::Key_Delete);
  EXPECT_EQ(Order(), QStringList({"1", "2", "3"}));

  List().setFocus();
  QTest::keyClick(&List(), Qt::Key_Delete);
  EXPECT_EQ(Order(), QStringList({"1", "3"}));
  EXPECT_FALSE(QFile::exists(Picture(2)));
  EXPECT_EQ(Form().FCurrentImage, Picture(3));
  EXPECT_EQ(Form().lblSlide->text(), "Page 2 of 2");
}

TEST_F(PageColumnTest, TheListOffersItsOwnMenu) {
  AddPages(1);
  QMenu* menu = Form().pmleft;
  bool shown = false;
  QObject::connect(menu, &QMenu::aboutToShow, menu, [&] {
    shown = true;
    QTimer::singleShot(0, menu, &QMenu::close);
  });
  emit List().customContextMenuRequested(CentreOf(0));
  EXPECT_TRUE(shown);
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0], Form().actOpenPDF);
  EXPECT_TRUE(items[1]->isSeparator());
  EXPECT_EQ(items[2], Form().actRemoveLeft);
  EXPECT_EQ(items[3], Form().actRemoveAll);
  EXPECT_EQ(Form().actRemoveLeft->shortcut(), QKeySequence(Qt::Key_Delete));
}

TEST_F(PageColumnTest, RemovingEveryPageStartsTheWorkingFolderAfresh) {
  AddPages(2);
  const QString stray = Form().FAttachDir + "/stray.txt";
  WriteFile(stray.toStdString(), "left over");
  Form().setWindowTitle("Leafcast - book.xml");
  SetApplicationTitle("Leafcast - book.xml");
  FDialogs.MessageAnswers.push_back(MessageAnswer::Yes);
  Form().actRemoveAll->trigger();
  EXPECT_EQ(List().imageCount(), 0);
  EXPECT_EQ(Form().FStepList.StepCount(), 0);
  EXPECT_FALSE(QFile::exists(Picture(1)));
  EXPECT_FALSE(QFile::exists(stray));
  EXPECT_TRUE(QDir(Form().FNormalPicDir).exists());
  EXPECT_TRUE(QFile::exists(Form().FWorkDir + "Presenter.js"));
  EXPECT_EQ(Form().windowTitle(), "Leafcast");
  EXPECT_EQ(ApplicationTitle(), "Leafcast");
  EXPECT_EQ(Form().lblSlide->text(), "Page 0 of 0");
  EXPECT_FALSE(Form().lbdemo->isHidden());
  EXPECT_FALSE(Form().actPublish->isEnabled());
  EXPECT_FALSE(Form().actLine->isEnabled());
}

// An object the page cannot make is reported with the program's error box; the page
// still shows.
TEST_F(PageColumnTest, AnObjectThatCannotBeMadeIsReported) {
  AddPages(1);
  auto broken = std::make_shared<lc::TvectItem>();
  broken->FKind = 2;
  broken->FLeft = "ten";
  Form().FStepList.GetStep(0)->AddVect(broken);
  Form().ievMleftImageSelect(0);
  ASSERT_EQ(FDialogs.Log.size(), 1u);
  EXPECT_EQ(FDialogs.Log[0].Caption, "Leafcast");
  EXPECT_EQ(FDialogs.Log[0].Icon, MessageIcon::Error);
  EXPECT_EQ(FDialogs.Log[0].Owner, FForm.get());
  EXPECT_EQ(ShownPicture(), QSize(101, 51));
}
