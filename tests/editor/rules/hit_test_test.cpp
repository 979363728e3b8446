/*
 * Checks hit-testing of vector objects. HitTestVectObject is tried on lines in every direction,
 * boxes and a label with a three-pixel reach, and on corners far out that must not overflow.
 * Through the editor fixture, view points must map back to the page at any zoom and scroll, and
 * clicks must select the topmost hit, add to the selection and clear it on a miss.
 */
#include "editor/rules/hit_test.h"

#include "platform/vector/vect_object.h"
#include "tests/editor/mainwindow/annotation_fixture.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A free-standing object of the given kind, with its two corners set in the order given.
lc::VectObject Shape(int kind, int x1, int y1, int x2, int y2) {
  lc::VectObject o;
  o.setKind(kind);
  o.setCorners(x1, y1, x2, y2);
  return o;
}

struct Probe {
  int x, y;
  bool hits;
};

struct HitCase {
  const char* what;
  lc::VectObject object;
  std::vector<Probe> probes;
};

// Three pixels from a line or an edge still hit; four do not. Lines are measured
// across their flatter direction.
TEST(HitTestVectObject, LinesInEveryDirectionAndBoxes) {
  using lc::VectKind::Box;
  using lc::VectKind::Line;
  // For 45-degree lines both directions are equally flat, so the reach is measured vertically at x
  // 50, where each diagonal passes through (50, 50).
  const std::vector<Probe> acrossAtY50 = {{50, 53, true}, {50, 54, false}, {50, 47, true}, {50, 46, false}};
  const std::vector<Probe> alongAtX50 = {{53, 50, true}, {54, 50, false}, {47, 50, true}, {46, 50, false}};
  // Beyond a line's ends the reach is one more, so 94 and 6 hit while 95 and 5 miss for the line
  // from 10 to 90. The steep line (10,10)-(30,90) is at x 20 when y is 50, so 23 and 17 hit. The
  // flat falling line is at y 30 when x is 50, so 33 and 27 hit. A zero-length line reaches 4
  // sideways but 3 up or down, and a box counts inside and within 3 of its edges.
  const HitCase cases[] = {
      {"left to right",
       Shape(Line, 10, 50, 90, 50),
       {{50, 53, true}, {50, 54, false}, {94, 50, true}, {95, 50, false}, {6, 50, true}, {5, 50, false}}},
      {"right to left", Shape(Line, 90, 50, 10, 50), {{50, 53, true}, {50, 54, false}, {94, 50, true}}},
      {"downwards", Shape(Line, 50, 10, 50, 90), alongAtX50},
      {"upwards", Shape(Line, 50, 90, 50, 10), alongAtX50},
      {"diagonal down right", Shape(Line, 10, 10, 90, 90), acrossAtY50},
      {"diagonal up left", Shape(Line, 90, 90, 10, 10), acrossAtY50},
      {"diagonal up right", Shape(Line, 10, 90, 90, 10), acrossAtY50},
      {"diagonal down left", Shape(Line, 90, 10, 10, 90), acrossAtY50},
      {"steep, both growing",
       Shape(Line, 10, 10, 30, 90),
       {{23, 50, true}, {24, 50, false}, {17, 50, true}, {16, 50, false}}},
      {"steep, one falling",
       Shape(Line, 30, 10, 10, 90),
       {{23, 50, true}, {24, 50, false}, {17, 50, true}, {16, 50, false}}},
      {"flat, one falling", Shape(Line, 10, 40, 90, 20), {{50, 33, true}, {50, 34, false}, {50, 27, true}}},
      {"no length",
       Shape(Line, 50, 50, 50, 50),
       {{50, 50, true}, {53, 50, true}, {54, 50, true}, {55, 50, false}, {50, 53, true}, {50, 54, false}}},
      {"box",
       Shape(Box, 20, 20, 60, 40),
       {{40, 30, true},
        {17, 30, true},
        {16, 30, false},
        {63, 30, true},
        {64, 30, false},
        {40, 43, true},
        {40, 44, false},
        {40, 17, true},
        {17, 17, true},
        {16, 16, false}}},
      {"box from swapped corners", Shape(Box, 60, 40, 20, 20), {{17, 30, true}, {16, 30, false}, {63, 43, true}}},
      {"text label", Shape(lc::VectKind::Label, 100, 100, 119, 119), {{110, 110, true}, {123, 96, false}}},
  };
  // Each probe is reported with its case name and point.
  for (const HitCase& c : cases)
    for (const Probe& p : c.probes)
      EXPECT_EQ(lc::HitTestVectObject(c.object, p.x, p.y), p.hits) << c.what << " at " << p.x << "," << p.y;
}

TEST(HitTestVectObject, CornersFarOutDoNotOverflow) {
  // The corners span 4,000,000,000 in x, more than an int holds. The point (0, -100) is far from
  // the line, which crosses x 0 at y 1,000,000,000, so a wrapped difference must not turn it into
  // a hit.
  const lc::VectObject line = Shape(lc::VectKind::Line, -2000000000, 0, 2000000000, 2000000000);
  EXPECT_FALSE(lc::HitTestVectObject(line, 0, -100));
}

using HitTestObjectTest = AnnotationFixture;

// The editor asks in view pixels; zoom and scrolling must not move what is hit.
TEST_F(HitTestObjectTest, ViewPointsAreTakenToThePageAtAnyZoomAndScroll) {
  Tfrmleafcast& form = StartWithPage();
  const int h = Doc().addObject();
  Doc().object(h).setKind(lc::VectKind::Line);
  Doc().object(h).setCorners(100, 100, 200, 100);
  for (double zoom : {100.0, 200.0, 400.0}) {
    View().setZoom(zoom);
    QCoreApplication::processEvents();
    // A third of the horizontal range and half the vertical, so the view is offset from the page
    // origin.
    View().horizontalScrollBar()->setValue(View().horizontalScrollBar()->maximum() / 3);
    View().verticalScrollBar()->setValue(View().verticalScrollBar()->maximum() / 2);
    for (const Probe& p : std::vector<Probe>{{150, 103, true}, {150, 104, false}, {150, 97, true}, {150, 96, false}}) {
      // Adding 0.5 aims at the centre of the page pixel, so truncating the view point to int stays
      // on that pixel at every zoom.
      const QPointF view = View().pageToView(QPointF(p.x + 0.5, p.y + 0.5));
      EXPECT_EQ(form.HitTestObject(0, int(view.x()), int(view.y())), p.hits)
          << "zoom " << zoom << " page " << p.x << "," << p.y;
    }
  }
}

TEST_F(HitTestObjectTest, SelectingAddsTheTopmostHitAndAMissClearsAll) {
  Tfrmleafcast& form = StartWithPage();
  auto add = [&](int x1, int y1, int x2, int y2) {
    const int h = Doc().addObject();
    Doc().object(h).setKind(lc::VectKind::Box);
    Doc().object(h).setCorners(x1, y1, x2, y2);
    return h;
  };
  // upper is added after lower and overlaps it from (50,50) to (100,100), so it is the topmost hit
  // at (75,75).
  const int lower = add(10, 10, 100, 100);
  const int upper = add(50, 50, 150, 150);
  const int apart = add(200, 10, 250, 60);
  auto click = [&](double x, double y) {
    const QPoint at = At(x, y).toPoint();
    form.SelectObjectAt(at.x(), at.y());
  };
  click(75, 75);
  EXPECT_TRUE(Doc().isSelected(upper));
  EXPECT_FALSE(Doc().isSelected(lower));
  // A hit on another object adds it without dropping the earlier choice.
  click(220, 30);
  EXPECT_TRUE(Doc().isSelected(upper)) << "earlier choices stay selected";
  EXPECT_TRUE(Doc().isSelected(apart));
  EXPECT_EQ(Doc().selectionCount(), 2);
  // A click on empty page clears the whole selection.
  click(300, 250);
  EXPECT_EQ(Doc().selectionCount(), 0);
}

}  // namespace
