#include "tests/editor/mainwindow/main_window_fixture.h"

#include "platform/thumbs/thumb_list_view.h"
#include "platform/vector/vect_view.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

class PanelTimerTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    Start();
    FForm->show();
  }

  Tfrmleafcast& Form() { return *FForm; }
  QTimer& Timer() { return *FForm->tmrVisibleLeft; }

  static void MoveOver(QWidget* widget) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
  }
};

}  // namespace

TEST_F(PanelTimerTest, ArmingARunningTimerDoesNotRestartIt) {
  // Long enough not to run out during the test however busy the machine, and exact to the
  // millisecond: a restart shows as soon as the timer has run at all.
  constexpr int kInterval = 600000;
  Timer().setTimerType(Qt::PreciseTimer);
  Timer().setInterval(kInterval);
  Form().pnlRightMouseMove();
  ASSERT_TRUE(Timer().isActive());
  ASSERT_TRUE(QTest::qWaitFor([&] { return Timer().remainingTime() < kInterval - 10; }, 30000));
  const int before = Timer().remainingTime();
  Form().ievMleftMouseMove();
  Form().pgc1MouseMove();
  Form().ievPreviewMouseLeave();
  EXPECT_LE(Timer().remainingTime(), before);
  EXPECT_LT(Timer().remainingTime(), kInterval - 10);
}

TEST_F(PanelTimerTest, EverySourceArmsAndTheEditorViewDisarms) {
  struct Source {
    const char* name;
    std::function<void()> move;
  };
  const Source arming[] = {
      {"thumbnails", [&] { Form().ievMleftMouseMove(); }},
      {"right panel", [&] { MoveOver(Form().pnlRight); }},
      {"page tabs", [&] { MoveOver(Form().pgc1); }},
      {"leaving the editor view",
       [&] {
         QEvent leave(QEvent::Leave);
         QCoreApplication::sendEvent(Form().ievPreview, &leave);
       }},
  };
  for (const Source& source : arming) {
    Timer().stop();
    source.move();
    EXPECT_TRUE(Timer().isActive()) << source.name;
  }

  Form().pnlPixel->show();
  MoveOver(Form().ievPreview->viewport());
  EXPECT_FALSE(Timer().isActive());
  EXPECT_FALSE(Form().pnlLeftTool->isHidden());
  EXPECT_TRUE(Form().pnlPixel->isHidden());

  Form().ArmVisibleLeft();
  MoveOver(Form().clbr6);
  EXPECT_FALSE(Timer().isActive());
}

TEST_F(PanelTimerTest, TickHidesTheToolsAndShowsTheDemoOnlyWithoutPages) {
  Form().pnlLeftTool->show();
  Form().lbdemo->hide();
  Form().ArmVisibleLeft();
  Form().tmrVisibleLeftTimer();
  EXPECT_FALSE(Timer().isActive());
  EXPECT_TRUE(Form().pnlLeftTool->isHidden());
  EXPECT_FALSE(Form().lbdemo->isHidden());

  // After an import the next tick takes the demo label away.
  WriteFile(Data("page1.jpg"), "not really a picture");
  Form().ievMleft->appendImage(QString::fromStdString(Data("page1.jpg")));
  Form().pnlLeftTool->show();
  Form().tmrVisibleLeftTimer();
  EXPECT_TRUE(Form().lbdemo->isHidden());
  EXPECT_TRUE(Form().pnlLeftTool->isHidden());
}

TEST_F(PanelTimerTest, TimeoutRunsTheTick) {
  Form().pnlLeftTool->show();
  Timer().setInterval(30);
  Form().ArmVisibleLeft();
  EXPECT_TRUE(QTest::qWaitFor([&] { return Form().pnlLeftTool->isHidden(); }, 5000));
  EXPECT_FALSE(Timer().isActive());
}

// The property tool bar and the drawing tools lie in the view's own strips beside the page
// area: they cover no part of the page, and the page area stays put when they come and go.
TEST_F(PanelTimerTest, OverlaysLieBesideThePageArea) {
  const QRect page = Form().ievPreview->viewport()->geometry();
  Form().pnlToolBar->show();
  Form().pnlLeftTool->show();
  QCoreApplication::processEvents();
  const QRect view = Form().ievPreview->contentsRect();
  const QRect bar = Form().pnlToolBar->geometry();
  const QRect tools = Form().pnlLeftTool->geometry();
  EXPECT_EQ(bar.topLeft(), view.topLeft());
  EXPECT_EQ(bar.width(), view.width());
  EXPECT_EQ(tools.topLeft(), QPoint(view.left(), bar.bottom() + 1));
  EXPECT_TRUE(view.contains(bar) && view.contains(tools));
  EXPECT_FALSE(bar.intersects(page));
  EXPECT_FALSE(tools.intersects(page));
  EXPECT_EQ(Form().ievPreview->viewport()->geometry(), page);
  EXPECT_TRUE(page.contains(Form().lbdemo->geometry()));
  Form().pnlToolBar->hide();
  QCoreApplication::processEvents();
  EXPECT_EQ(Form().pnlLeftTool->geometry(), tools);
  EXPECT_EQ(Form().ievPreview->viewport()->geometry(), page);
}

// Pointer paths as a user takes them, with a short timer: from the page onto the drawing tools
// beside it and along them for longer than the timer runs; from the thumbnails straight onto
// the tools. The tools stay while the pointer is over them or over the page, the first click
// on a tool chooses it, and they hide once the pointer has left the view.
TEST_F(PanelTimerTest, ToolsStayWhileThePointerIsOnThemAndHideAfterItLeavesTheView) {
  FForm.reset();
  Tfrmleafcast& form = StartWithBook();
  form.ievMleftImageSelect(0);
  form.UpdateToolActions();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.tmrVisibleLeft->setInterval(150);
  QWidget* page = form.ievPreview->viewport();
  QWidget* tools = form.pnlLeftTool;
  QWidget* thumbnails = form.ievMleft->viewport();
  // Step by step; wherever the timer runs, the pointer stays until it has run out.
  const auto alongTheTools = [&] {
    for (int y = 4; y < tools->height(); y += tools->height() / 8) {
      QTest::mouseMove(tools, QPoint(tools->width() / 2, y));
      if (form.tmrVisibleLeft->isActive()) QSignalSpy(form.tmrVisibleLeft, &QTimer::timeout).wait(30000);
    }
  };

  QTest::mouseMove(page, page->rect().center());
  ASSERT_FALSE(tools->isHidden());
  QTest::mouseMove(page, QPoint(2, page->height() / 2));
  alongTheTools();
  EXPECT_FALSE(tools->isHidden()) << "hidden while the pointer moved over it";
  EXPECT_FALSE(form.tmrVisibleLeft->isActive());
  ASSERT_TRUE(form.actText->isEnabled());
  QTest::mouseClick(form.btntext, Qt::LeftButton);
  EXPECT_TRUE(form.btntext->isChecked()) << "the first click missed";

  QTest::mouseMove(thumbnails, thumbnails->rect().center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return tools->isHidden(); }, 3000)) << "stays after the pointer left";

  QTest::mouseMove(page, page->rect().center());
  ASSERT_FALSE(tools->isHidden());
  QTest::mouseMove(thumbnails, thumbnails->rect().center());
  ASSERT_TRUE(form.tmrVisibleLeft->isActive());
  alongTheTools();
  EXPECT_FALSE(tools->isHidden()) << "hidden while the pointer moved over it, coming from the thumbnails";
}
