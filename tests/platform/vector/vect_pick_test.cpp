/*
 * Checks hit testing with PickObject and the grip handling of GripPoints, ResizedCorners and
 * MovedCorners. PickTest places each shape far apart along x with a two-pixel outline and a clear
 * fill unless asked otherwise, so each pick point is near at most one object. Every pick passes a
 * distance of 4.0. The grip tests work on corner values alone: dragged edges move one at a time,
 * an edge pulled past the opposite one swaps their order, and moves stop at kMaxVectCoordinate.
 */
#include "platform/vector/vect_pick.h"

#include "platform/vector/vect_document.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lc {
namespace {

// One object of each pickable shape, side by side on a page.
class PickTest : public ::testing::Test {
 protected:
  // Returns the handle, not the object, so cases can compare it with what PickObject returns.
  int add(int kind, int x1, int y1, int x2, int y2, int fill = VectFill::Clear) {
    const int h = doc.addObject();
    VectObject& o = doc.object(h);
    o.setKind(kind);
    o.setCorners(x1, y1, x2, y2);
    o.setBrushStyle(fill);
    o.setLineWidth(2);
    return h;
  }

  VectDocument doc;
};

TEST_F(PickTest, UnfilledShapesArePickedOnTheirOutlineOnly) {
  const int box = add(VectKind::Box, 10, 10, 59, 59);
  const int oval = add(VectKind::Ellipse, 100, 10, 149, 59);
  const int solidOval = add(VectKind::Ellipse, 200, 10, 249, 59, VectFill::Solid);
  const int label = add(VectKind::Label, 300, 10, 319, 29);
  const int line = add(VectKind::Line, 400, 60, 450, 10);
  struct Case {
    QPointF at;
    int expected;
  };
  // (7,30) is 3 pixels outside the box edge at 10, within the 4.0 reach. The line from (400,60) to
  // (450,10) passes (430,30), so (430,35) is about 5/√2 ≈ 3.5 away and hits. (440,40) is about
  // 20/√2 ≈ 14 away and misses.
  const Case cases[] = {
      {{10.5, 30}, box},
      {{7.0, 30}, box},                     // a little outside the edge
      {{30, 30}, VectDocument::kNoHandle},  // inside an unfilled box
      {{125, 10.5}, oval},
      {{125, 35}, VectDocument::kNoHandle},
      {{102, 12}, VectDocument::kNoHandle},  // corner of the oval's area, off the curve
      {{225, 35}, solidOval},
      {{310, 20}, label},  // text objects count as filled
      {{425.5, 35.5}, line},
      {{430, 35}, line},
      {{440, 40}, VectDocument::kNoHandle},
      {{470, 0}, VectDocument::kNoHandle},  // beyond the end of the line
  };
  for (const Case& c : cases) EXPECT_EQ(PickObject(doc, c.at, 4.0), c.expected) << c.at.x() << "," << c.at.y();

  // The fill that stands in while a button is held makes the inside count.
  doc.object(box).setBrushStyle(VectFill::Cross);
  EXPECT_EQ(PickObject(doc, QPointF(30, 30), 4.0), box);
}

// The object added later lies on top. Skipping the non-selectable one falls through to the one
// below, and hiding that one leaves nothing to pick.
TEST_F(PickTest, TopmostVisibleSelectableObjectWins) {
  const int below = add(VectKind::Box, 0, 0, 99, 99, VectFill::Solid);
  const int above = add(VectKind::Box, 50, 50, 149, 149, VectFill::Solid);
  EXPECT_EQ(PickObject(doc, QPointF(75, 75), 4.0), above);
  doc.object(above).setStyleFlags(VectStyle::All & ~VectStyle::Selectable);
  EXPECT_EQ(PickObject(doc, QPointF(75, 75), 4.0), below);
  doc.object(below).setStyleFlags(VectStyle::All & ~VectStyle::Visible);
  EXPECT_EQ(PickObject(doc, QPointF(75, 75), 4.0), VectDocument::kNoHandle);
}

TEST(Grips, EightAroundABoxTwoOnALineNoneWhenFixedInSize) {
  VectObject box;
  box.setKind(VectKind::Box);
  box.setCorners(10, 20, 29, 39);
  const std::vector<VectGripPoint> grips = GripPoints(box);
  // A box gets eight grips, the first at its top-left corner.
  ASSERT_EQ(grips.size(), 8u);
  EXPECT_EQ(grips.front().at, QPointF(10, 20));
  const auto bottomRight =
      std::find_if(grips.begin(), grips.end(), [](const VectGripPoint& g) { return g.grip == VectGrip::BottomRight; });
  ASSERT_NE(bottomRight, grips.end());
  // Corners are inclusive, so the grip sits one past x2 = 29 and y2 = 39.
  EXPECT_EQ(bottomRight->at, QPointF(30, 40));  // past the last covered pixel

  VectObject line;
  line.setKind(VectKind::Line);
  line.setCorners(50, 5, 0, 45);
  const std::vector<VectGripPoint> ends = GripPoints(line);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0].grip, VectGrip::LineStart);
  // Line grips sit on pixel centres, and LineStart follows the first corner even though that
  // corner is the right end.
  EXPECT_EQ(ends[0].at, QPointF(50.5, 5.5));

  // With only these three flags set the box is fixed in size and gets no grips.
  box.setStyleFlags(VectStyle::Selectable | VectStyle::Movable | VectStyle::Visible);
  EXPECT_TRUE(GripPoints(box).empty());
}

TEST(Grips, ResizingMovesOnlyTheGrabbedEdgesAndKeepsCornersInOrder) {
  const VectCorners box{10, 10, 50, 30};
  struct Case {
    VectGrip grip;
    int dx, dy;
    VectCorners expected;
  };
  // Each grip moves only its own edges, so Top ignores dx and Right ignores dy. Right by -60 takes
  // x2 from 50 to -10, past x1 = 10, and the corners come back ordered as -10..10.
  const Case cases[] = {
      {VectGrip::TopLeft, -5, -5, {5, 5, 50, 30}},       {VectGrip::Top, 7, 3, {10, 13, 50, 30}},
      {VectGrip::TopRight, 5, -2, {10, 8, 55, 30}},      {VectGrip::Right, 4, 9, {10, 10, 54, 30}},
      {VectGrip::BottomRight, 10, 10, {10, 10, 60, 40}}, {VectGrip::Bottom, -3, -3, {10, 10, 50, 27}},
      {VectGrip::BottomLeft, 2, 2, {12, 10, 50, 32}},    {VectGrip::Left, -10, 0, {0, 10, 50, 30}},
      {VectGrip::Right, -60, 0, {-10, 10, 10, 30}},  // dragged past the left edge
      {VectGrip::Bottom, 0, -40, {10, -10, 50, 10}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResizedCorners(box, c.grip, c.dx, c.dy), c.expected) << int(c.grip) << " " << c.dx;

  // A line's ends move on their own and keep the line's direction.
  const VectCorners line{40, 40, 0, 0};
  // Line ends are never reordered: moving LineEnd leaves the start at 40,40 even when the end
  // passes it.
  EXPECT_EQ(ResizedCorners(line, VectGrip::LineStart, 5, -5), (VectCorners{45, 35, 0, 0}));
  EXPECT_EQ(ResizedCorners(line, VectGrip::LineEnd, 60, 60), (VectCorners{40, 40, 60, 60}));
}

TEST(Grips, MovingStopsAtTheRangeOfPositions) {
  const VectCorners far{kMaxVectCoordinate - 5, 0, kMaxVectCoordinate, 10};
  // Each coordinate stops on its own, so x1 and x2 both end at kMaxVectCoordinate and y1 at its
  // negative.
  const VectCorners moved = MovedCorners(far, 1000000000, -1000000000);
  EXPECT_EQ(moved.x1, kMaxVectCoordinate);
  EXPECT_EQ(moved.x2, kMaxVectCoordinate);
  EXPECT_EQ(moved.y1, -kMaxVectCoordinate);
}

}  // namespace
}  // namespace lc
