/*
 * Drives a shown ThumbListView with real mouse and key events. It covers adding picture files,
 * keeping the selection through moves and removals, clicks with modifiers, and dragging with its
 * threshold, leave handling and auto-scroll. It also covers the per-thumbnail callback before
 * drawing. Pictures are written into a temporary folder, and clicks are placed through ThumbRect
 * with the list's geometry and scroll offset, so the points follow the layout. Methods named
 * WithoutEvent change state without emitting imageSelect, which the spies count.
 */
#include "platform/thumbs/thumb_list_view.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace lc {
namespace {

// A shown list of `count` page pictures named 1.jpg, 2.jpg ...
class ThumbListTest : public ::testing::Test {
 protected:
  void fill(int count) {
    for (int i = 1; i <= count; ++i) {
      QImage page(300, 400, QImage::Format_RGB32);
      // Each page gets its own hue, so the files differ from one another.
      page.fill(QColor::fromHsv(i * 40 % 360, 200, 200));
      const QString path = dir.filePath(QString::number(i) + ".jpg");
      ASSERT_TRUE(page.save(path));
      list.appendImage(path);
    }
  }

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The key moves and drags below rely on the thumbnails standing in a single column at this
    // width.
    list.resize(185, 400);
    list.show();
    // Mouse events and the grab below need the window on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  }

  // The centre is in viewport coordinates and takes the current scroll offset into account, so it
  // stays correct after scrolling.
  QPoint centreOf(int index) const { return ThumbRect(list.thumbGeometry(), index, list.scrollOffset()).center(); }

  QStringList names() const {
    QStringList result;
    for (int i = 0; i < list.imageCount(); ++i) result << QFileInfo(list.imageFileName(i)).baseName();
    return result;
  }

  QTemporaryDir dir;
  ThumbListView list;
};

TEST_F(ThumbListTest, PicturesAreScaledAndUnreadableFilesStillCount) {
  fill(2);
  // A missing file still becomes an entry, with a null picture.
  list.appendImage(dir.filePath("missing.jpg"));
  ASSERT_EQ(list.imageCount(), 3);
  EXPECT_LE(list.item(0).picture.width(), 150);
  EXPECT_LE(list.item(0).picture.height(), 180);
  EXPECT_TRUE(list.item(2).picture.isNull());
  EXPECT_EQ(list.imageFileName(2), dir.filePath("missing.jpg"));
  // Past the end, the file name comes back empty, while item throws std::out_of_range.
  EXPECT_EQ(list.imageFileName(3), QString());
  EXPECT_THROW(list.item(3), std::out_of_range);
}

TEST_F(ThumbListTest, SelectionFollowsThumbnailsThroughMovesAndRemovals) {
  fill(5);
  QSignalSpy selected(&list, &ThumbListView::imageSelect);
  list.selectWithoutEvent(1);
  EXPECT_EQ(selected.count(), 0);
  EXPECT_EQ(list.selectedIndex(), 1);

  // Moving index 1 to 4 takes picture 2 to the end, and the selection goes with it.
  list.moveImage(1, 4);
  EXPECT_EQ(names(), QStringList({"1", "3", "4", "5", "2"}));
  EXPECT_EQ(list.selectedIndex(), 4);
  list.moveImage(4, 5);  // the count stands for the end
  EXPECT_EQ(list.selectedIndex(), 4);

  list.removeImage(4);  // the selected last one: the new last one is selected
  EXPECT_EQ(list.selectedIndex(), 3);
  list.selectWithoutEvent(1);
  list.removeImage(1);  // the one that takes its place is selected
  EXPECT_EQ(names(), QStringList({"1", "4", "5"}));
  EXPECT_EQ(list.selectedIndex(), 1);
  // None of the moves or removals emitted imageSelect.
  EXPECT_EQ(selected.count(), 0);
}

TEST_F(ThumbListTest, ClicksSelectAndReport) {
  fill(3);
  QSignalSpy selected(&list, &ThumbListView::imageSelect);
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(1));
  ASSERT_EQ(selected.count(), 1);
  EXPECT_EQ(selected.at(0).at(0).toInt(), 1);

  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(0));
  // selectedIndices lists the current thumbnail last: after Ctrl-clicking 0 the list is {1, 0},
  // and making 1 current reorders it to {0, 1}.
  EXPECT_EQ(list.selectedIndices(), std::vector<int>({1, 0}));
  EXPECT_EQ(list.selectedIndex(), 0);
  list.makeCurrentWithoutEvent(1);
  EXPECT_EQ(list.selectedIndices(), std::vector<int>({0, 1}));
  list.makeCurrentWithoutEvent(0);
  // Shift extends the selection from the current thumbnail, 0, to 2, taking in 1.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(2));
  EXPECT_EQ(list.selectedIndices(), std::vector<int>({0, 1, 2}));
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, centreOf(1));
  EXPECT_EQ(list.selectedIndices(), std::vector<int>({0, 2}));

  // A plain click on a selected thumbnail narrows the selection to it.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, centreOf(2));
  EXPECT_EQ(list.selectedIndices(), std::vector<int>({2}));
  EXPECT_EQ(selected.count(), 4);
  // Up and Down move within the single column, and each emits imageSelect, which brings the count
  // from 4 to 6.
  QTest::keyClick(&list, Qt::Key_Up);
  EXPECT_EQ(list.selectedIndex(), 1);

  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(list.selectedIndex(), 2);
  EXPECT_EQ(selected.count(), 6);
}

TEST_F(ThumbListTest, DragStartsAfterTenPixelsAndDropsWhereReleased) {
  fill(3);
  list.selectWithoutEvent(0);
  QSignalSpy over(&list, &ThumbListView::dragOver);
  QSignalSpy dropped(&list, &ThumbListView::dragDrop);
  const QPoint start = centreOf(0);
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
  // A 9-pixel move stays below the threshold; 10 pixels starts the drag.
  QTest::mouseMove(list.viewport(), start + QPoint(0, 9));
  EXPECT_FALSE(list.isDragging());
  QTest::mouseMove(list.viewport(), start + QPoint(0, 10));
  EXPECT_TRUE(list.isDragging());
  const QPoint target = centreOf(1);
  QTest::mouseMove(list.viewport(), target);
  ASSERT_GE(over.count(), 1);
  // dragOver and dragDrop carry the viewport point of the mouse.
  EXPECT_EQ(over.last().at(0).toPoint(), target);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, target);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped.at(0).at(0).toPoint(), target);
  EXPECT_FALSE(list.isDragging());
  // The drop clears the insertion mark; -1 means none.
  EXPECT_EQ(list.insertionMark(), -1);
  // The whole selection was dragged, not narrowed by the press.
  EXPECT_EQ(list.selectedIndex(), 0);
}

TEST_F(ThumbListTest, LeavingTheListEndsTheDragWithoutADrop) {
  fill(3);
  list.selectWithoutEvent(0);
  QSignalSpy dropped(&list, &ThumbListView::dragDrop);
  QSignalSpy ended(&list, &ThumbListView::dragEnded);
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(0));
  QTest::mouseMove(list.viewport(), centreOf(0) + QPoint(0, 30));
  ASSERT_TRUE(list.isDragging());
  // A Leave event sent straight to the list ends the drag with dragEnded, so the later release
  // drops nothing.
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&list, &leave);
  EXPECT_FALSE(list.isDragging());
  EXPECT_EQ(ended.count(), 1);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, centreOf(1));
  EXPECT_EQ(dropped.count(), 0);

  // Pulled out past the edge while held: the same.
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, centreOf(0));
  QTest::mouseMove(list.viewport(), centreOf(0) + QPoint(0, 30));
  // x 400 lies outside the 185-pixel-wide list.
  QTest::mouseMove(list.viewport(), QPoint(400, 50));
  EXPECT_FALSE(list.isDragging());
  EXPECT_EQ(ended.count(), 2);
}

TEST_F(ThumbListTest, HoldingADragNearTheTopScrollsUpLineByLine) {
  fill(6);
  // Starting at the bottom leaves room to scroll up; six pictures must overflow the 400-pixel
  // height for that.
  list.verticalScrollBar()->setValue(list.verticalScrollBar()->maximum());
  const int bottom = list.verticalScrollBar()->value();
  ASSERT_GT(bottom, 0);
  list.selectWithoutEvent(5);
  const QPoint start(60, 200);
  QTest::mousePress(list.viewport(), Qt::LeftButton, {}, start);
  // y 20 is close to the top edge, which starts the timed scrolling.
  QTest::mouseMove(list.viewport(), QPoint(60, 20));
  ASSERT_TRUE(list.isDragging());
  // Waits up to 30 seconds for the list to scroll up by at least two line steps.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return bottom - list.verticalScrollBar()->value() >= 2 * list.verticalScrollBar()->singleStep(); }, 30000));
  // Away from the edges the list holds still: a tick of the scrolling, if one is still to
  // come, leaves it where it is.
  QTest::mouseMove(list.viewport(), QPoint(60, 200));
  const int held = list.verticalScrollBar()->value();
  // If scrolling is still active, waiting for the next dragOver lets any pending tick run before
  // the value is compared.
  if (list.isAutoScrolling()) QSignalSpy(&list, &ThumbListView::dragOver).wait(30000);
  EXPECT_EQ(list.verticalScrollBar()->value(), held);
  QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, QPoint(60, 200));
}

TEST_F(ThumbListTest, EveryDrawingAsksForTheTextsFirst) {
  fill(2);
  QObject::connect(&list, &ThumbListView::beforeImageDraw, &list, [this](int index) {
    list.item(index).topText = QStringLiteral("Page #") + QString::number(index + 1);
    list.item(index).topStyle.color = Qt::red;
  });
  QSignalSpy asked(&list, &ThumbListView::beforeImageDraw);
  // Grabbing paints the viewport, which must emit beforeImageDraw once for each of the two
  // thumbnails.
  const QImage shot = list.viewport()->grab().toImage();
  EXPECT_EQ(asked.count(), 2);
  EXPECT_EQ(list.item(1).topText, QStringLiteral("Page #2"));
  // Some red text shows in the top band of the first thumbnail.
  const QRect r = ThumbRect(list.thumbGeometry(), 0, QPoint());
  bool red = false;
  // Scans the top 18 rows of the first thumbnail for a strongly red pixel, to show the handler's
  // style was used.
  for (int y = r.top(); y < r.top() + 18 && !red; ++y)
    for (int x = r.left(); x <= r.right() && !red; ++x) {
      const QColor c = shot.pixelColor(x, y);
      red = c.red() > 200 && c.green() < 80 && c.blue() < 80;
    }
  EXPECT_TRUE(red);
}

}  // namespace
}  // namespace lc
