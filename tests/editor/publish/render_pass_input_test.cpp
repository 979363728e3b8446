// A pass lays the book out beside the window, which handles its events meanwhile. A user
// who types a description or drags a page there must not change the book under it: the
// window takes no such input until the pass ends. Built with ThreadSanitizer (see
// docs/developer-notes.md), this also shows that nothing of the book is shared with the
// pass's threads.
#include "editor/jobs/progress_window.h"
#include "editor/publish/render_pass.h"
#include "platform/thumbs/thumb_geometry.h"
#include "platform/thumbs/thumb_list_view.h"
#include "render_pass_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>

#include <algorithm>

namespace {

class RenderPassInputTest : public RenderPassFixture {
 protected:
  // The window's description box and page list, editing the book as the editor's do.
  QPlainTextEdit* FDescription = nullptr;
  lc::ThumbListView* FList = nullptr;
  // The page the description box edits: the first, wherever it is dragged.
  std::shared_ptr<lc::TStepItems> FShown;

  void SetUp() override {
    RenderPassFixture::SetUp();
    for (int i = 1; i <= 3; ++i)
      AddPage(QString::number(i) + QStringLiteral(".jpg"), QSize(320, 240))
          ->AddVect(Item(lc::VectKind::Box, 10, 10, 90, 90));
    FShown = FStepList.GetStep(0);
    FDescription = new QPlainTextEdit(&FMainWindow);
    QObject::connect(FDescription, &QPlainTextEdit::textChanged,
                     [this] { FShown->FDescription = FDescription->toPlainText(); });
    FList = new lc::ThumbListView(&FMainWindow);
    FList->setGeometry(0, 40, 240, 720);
    for (const UserConfigPageListEntry& page : FPageList) FList->appendImage(page.fileName);
    QObject::connect(FList, &lc::ThumbListView::dragDrop, [this](QPoint) {
      FList->moveImage(0, 2);
      FStepList.MoveStep(0, 2);
      std::rotate(FPageList.begin(), FPageList.begin() + 1, FPageList.end());
    });
    FMainWindow.resize(400, 800);
    FMainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&FMainWindow));
  }

  QString Publish(const QString& relative = QString()) const { return Work(QStringLiteral("Publish/")) + relative; }

  QPoint Thumb(int index) const { return lc::ThumbRect(FList->thumbGeometry(), index, FList->scrollOffset()).center(); }

  // One round of the user at the window: a character typed, the first page dragged last.
  void TypeAndDrag() {
    QTest::keyClicks(FDescription, QStringLiteral("x"));
    QWidget* surface = FList->viewport();
    const QPoint start = Thumb(0);
    const QPoint end = Thumb(2);
    QTest::mousePress(surface, Qt::LeftButton, {}, start);
    QTest::mouseMove(surface, start + QPoint(0, 12));
    QTest::mouseMove(surface, end);
    QTest::mouseRelease(surface, Qt::LeftButton, {}, end);
  }

  QStringList Order() const {
    QStringList pages;
    for (const auto& step : FStepList.FSteps) pages << QFileInfo(step->FPath).baseName();
    return pages;
  }
};

TEST_F(RenderPassInputTest, TypingAndDraggingDuringThePassLeaveTheBookAlone) {
  // The user's input works on the window before the pass...
  TypeAndDrag();
  ASSERT_EQ(FShown->FDescription, QStringLiteral("x")) << "the test's window takes typing";
  ASSERT_EQ(Order(), QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}))
      << "the test's window takes drags";

  // ...and all through it, at every round of events the pass leaves to the window. The
  // folder copies take their time, so that the window has rounds while they run.
  int rounds = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    if (frmProgress() && frmProgress()->isVisible()) {
      ++rounds;
      TypeAndDrag();
    }
  });
  user.start(0);
  TRenderPassTarget target = Target();
  const auto copy = target.CopyFolder;
  target.CopyFolder = [copy](const QString& source, const QString& folder) {
    QThread::msleep(20);
    return copy(source, folder);
  };
  RenderPagesForViewer(Publish().chopped(1), target, TRenderPassKind::Publish);
  user.stop();
  FreeProgressWindow();

  ASSERT_GT(rounds, 0) << "the pass ended before the user could act";
  EXPECT_EQ(Order(), QStringList({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
  EXPECT_EQ(FShown->FDescription, QStringLiteral("x"));
  EXPECT_EQ(FDescription->toPlainText(), QStringLiteral("x"));
  // The configuration the pass wrote tells the book as it was when the pass began.
  QFile config(Publish(QStringLiteral("files/userconfig/UserConfig.xml")));
  ASSERT_TRUE(config.open(QIODevice::ReadOnly));
  const QByteArray written = config.readAll();
  EXPECT_LT(written.indexOf("2.jpg"), written.indexOf("1.jpg"));

  // Afterwards the window takes input again.
  QTest::keyClicks(FDescription, QStringLiteral("y"));
  EXPECT_EQ(FShown->FDescription, QStringLiteral("xy"));
}

}  // namespace
