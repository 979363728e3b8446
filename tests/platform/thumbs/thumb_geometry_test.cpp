#include "platform/thumbs/thumb_geometry.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

// Cells are 154 wide and 184 high: a 4-pixel border before each 150 x 180 thumbnail.
TEST(ThumbGeometry, InsertionIndexFollowsRowsAndStopsAfterTheLast) {
  const ThumbGeometry g;
  struct Case {
    QPoint pos;
    int scrollY;
    int count;
    int expected;
  };
  const Case cases[] = {
      {{10, 0}, 0, 5, 0},    {{10, 183}, 0, 5, 0},   {{10, 184}, 0, 5, 1},
      {{10, 400}, 0, 5, 2},  {{10, 100}, 368, 5, 2},                       // scrolled by two rows
      {{10, 5000}, 0, 5, 5},                                               // below the last: after it
      {{10, 800}, 0, 4, 4},  {{170, 10}, 0, 5, 0},                         // right of the only column
      {{900, 200}, 0, 5, 1}, {{10, -30}, 0, 5, 0},   {{10, 10}, 0, 0, 0},  // empty list
  };
  for (const Case& c : cases)
    EXPECT_EQ(InsertionIndex(g, c.pos, QPoint(0, c.scrollY), c.count), c.expected)
        << c.pos.x() << "," << c.pos.y() << " scrolled " << c.scrollY;
}

TEST(ThumbGeometry, ThumbnailsAndTheGapsBetweenThem) {
  const ThumbGeometry g;
  EXPECT_EQ(ThumbRect(g, 0, QPoint()), QRect(4, 4, 150, 180));
  EXPECT_EQ(ThumbRect(g, 2, QPoint(0, 100)), QRect(4, 272, 150, 180));
  struct Case {
    QPoint pos;
    int expected;
  };
  const Case cases[] = {
      {{4, 4}, 0},     {{153, 183}, 0},          {{2, 50}, -1}, {{50, 185}, -1}, {{50, 190}, 1},
      {{160, 50}, -1}, {{50, 3 * 184 + 10}, -1},  // past the last of three
  };
  for (const Case& c : cases)
    EXPECT_EQ(ThumbIndexAt(g, c.pos, QPoint(), 3), c.expected) << c.pos.x() << "," << c.pos.y();
  EXPECT_EQ(ContentHeight(g, 3), 3 * 184 + 4);
}

}  // namespace
}  // namespace lc
