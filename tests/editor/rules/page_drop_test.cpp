/*
 * Checks how selected pages are dropped at an insertion mark. DropOrder gives the new book order,
 * DropMoves the single-page moves that produce it, and DropMarkIndex where the mark is shown.
 * Tables fix edge cases. An exhaustive run over every selection of books of two to six pages
 * checks DropOrder against DropMoves replayed by Apply, and against MoveOneByOne for one-sided
 * selections.
 */
#include "editor/rules/page_drop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace lc {
namespace {

using Order = std::vector<int>;

// The untouched book, with page i at position i.
Order BookOrder(int count) {
  Order pages(static_cast<std::size_t>(count));
  std::iota(pages.begin(), pages.end(), 0);
  return pages;
}

TEST(DropOrder, Cases) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> selected;
    int insertion;
    Order expected;
  };
  // insertion is a gap from 0 to count. Moving down puts the block after the page under the mark:
  // page 0 at 3 in five pages gives 1, 2, 3, 0, 4. Unsorted or repeated selections act as sorted
  // and unique, indices outside the book are dropped, and an insertion past the end goes to the
  // end.
  const Case cases[] = {
      {"one page", 1, {0}, 0, {0}},
      {"one page, after it", 1, {0}, 1, {0}},
      {"nothing selected", 4, {}, 0, {0, 1, 2, 3}},
      {"three pages to the top", 6, {2, 3, 5}, 0, {2, 3, 5, 0, 1, 4}},
      {"below the last", 5, {1, 3}, 5, {0, 2, 4, 1, 3}},
      {"one page down: after the page under the mark", 5, {0}, 3, {1, 2, 3, 0, 4}},
      {"one page up: at the mark", 5, {4}, 1, {0, 4, 1, 2, 3}},
      {"onto its own place", 5, {2}, 2, {0, 1, 2, 3, 4}},
      {"block down", 6, {0, 1}, 3, {2, 3, 0, 1, 4, 5}},
      {"both sides of the mark: at the mark, order kept", 6, {1, 4}, 3, {0, 2, 1, 4, 3, 5}},
      {"both sides, mark at the top", 6, {0, 5}, 0, {0, 5, 1, 2, 3, 4}},
      {"both sides, mark at the end", 6, {0, 3}, 6, {1, 2, 4, 5, 0, 3}},
      {"block dropped inside itself", 5, {1, 2, 3}, 2, {0, 1, 2, 3, 4}},
      {"everything selected", 3, {0, 1, 2}, 1, {0, 1, 2}},
      {"unsorted with repeats", 5, {3, 1, 3}, 0, {1, 3, 0, 2, 4}},
      {"indices outside the book ignored", 4, {7, -1, 2}, 0, {2, 0, 1, 3}},
      {"insertion past the end", 4, {0}, 99, {1, 2, 3, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(DropOrder(c.count, c.selected, c.insertion), c.expected) << c.what;
}

TEST(DropMoves, Cases) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> selected;
    int insertion;
    std::vector<PageMove> expected;
  };
  // The moves are applied in sequence. For the top case, 0..5 becomes 2,0,1,3,4,5, then
  // 2,3,0,1,4,5, then 2,3,5,0,1,4, and an unchanged order needs no moves.
  const Case cases[] = {
      {"one page", 1, {0}, 1, {}},
      {"no change", 4, {1}, 1, {}},
      {"to the top", 6, {2, 3, 5}, 0, {{2, 0}, {3, 1}, {5, 2}}},
      {"one page down", 5, {0}, 3, {{1, 0}, {2, 1}, {3, 2}}},
      {"to the end", 4, {1}, 4, {{2, 1}, {3, 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(DropMoves(c.count, c.selected, c.insertion), c.expected) << c.what;
}

TEST(DropMarkIndex, ShowsWhereTheBlockLands) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> selected;
    int insertion;
    int expected;
  };
  const Case cases[] = {
      {"down onto a page: below it", 5, {0}, 3, 4},
      {"down onto the last page: after it", 5, {0, 1}, 4, 5},
      {"below the last", 5, {0}, 5, 5},
      {"up: above the page", 5, {4}, 1, 1},
      {"both sides: at the mark", 5, {0, 4}, 2, 2},
      {"nothing selected", 5, {}, 2, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DropMarkIndex(c.count, c.selected, c.insertion), c.expected) << c.what;
    // The mark is the gap the block's first page goes to among the other pages.
    if (c.selected.empty()) continue;
    const Order order = DropOrder(c.count, c.selected, c.insertion);
    const int first = int(std::find(order.begin(), order.end(), c.selected.front()) - order.begin());
    const int othersAbove = int(std::count_if(order.begin(), order.begin() + first, [&](int page) {
      return std::find(c.selected.begin(), c.selected.end(), page) == c.selected.end();
    }));
    const int othersBeforeMark =
        int(std::count_if(c.selected.begin(), c.selected.end(), [&](int i) { return i < c.expected; }));
    // In the first case the order is 1, 2, 3, 0, 4: three other pages stand above page 0, and the
    // mark 4 less the one selected page before it is also 3.
    EXPECT_EQ(othersAbove, c.expected - othersBeforeMark) << c.what;
  }
}

// The drop as the page list used to make it: each selected page in book order moved
// to the mark, the mark stepping on after each page that came from below it.
Order MoveOneByOne(int count, const std::vector<int>& selected, int insertion) {
  // Each page is taken out and reinserted at the mark, clamped to the list's end. For pages 1 and
  // 3 at mark 5 in five pages, 1 goes last and then 3, giving 0, 2, 4, 1, 3.
  Order pages = BookOrder(count);
  int i = insertion;
  for (int page : selected) {
    const int e = int(std::find(pages.begin(), pages.end(), page) - pages.begin());
    pages.erase(pages.begin() + e);
    pages.insert(pages.begin() + std::min(i, int(pages.size())), page);
    // A page taken from after the mark moves the mark on by one, so the next page lands after it
    // and the block keeps its order.
    if (i < e) ++i;
  }
  return pages;
}

// from is taken out first, and to is a position in the list as it stands after that removal.
Order Apply(int count, const std::vector<PageMove>& moves) {
  Order pages = BookOrder(count);
  for (const PageMove& m : moves) {
    const int page = pages[std::size_t(m.from)];
    pages.erase(pages.begin() + m.from);
    pages.insert(pages.begin() + m.to, page);
  }
  return pages;
}

// Every selection of every small book at every mark: the moves give the order; the
// block is whole and in book order; the other pages keep theirs; and a selection on
// one side of the mark lands where moving the pages one by one puts it.
TEST(DropOrder, AgreesWithMovingOneByOneAndKeepsEveryOrder) {
  // Masks 1 to 2^count - 1 give every non-empty selection, and insertion runs over every gap from
  // 0 to count.
  for (int count = 2; count <= 6; ++count) {
    for (int mask = 1; mask < (1 << count); ++mask) {
      std::vector<int> selected;
      for (int i = 0; i < count; ++i)
        if (mask & (1 << i)) selected.push_back(i);
      for (int insertion = 0; insertion <= count; ++insertion) {
        const Order order = DropOrder(count, selected, insertion);
        const auto where = [&](int page) { return int(std::find(order.begin(), order.end(), page) - order.begin()); };
        EXPECT_EQ(Apply(count, DropMoves(count, selected, insertion)), order);
        // The selected pages sit next to each other, in book order.
        for (std::size_t k = 1; k < selected.size(); ++k) EXPECT_EQ(where(selected[k]), where(selected[k - 1]) + 1);
        int last = -1;
        // The unselected pages keep rising, so their order is untouched.
        for (int page : order) {
          if (std::find(selected.begin(), selected.end(), page) != selected.end()) continue;
          EXPECT_GT(page, last);
          last = page;
        }
        // One-sided means every selected page is before the mark or every one is after it. A
        // selected page at the mark itself, as in a drop onto its own place, leaves the comparison
        // out.
        const bool oneSide = selected.back() < insertion || selected.front() > insertion;
        if (oneSide) {
          EXPECT_EQ(order, MoveOneByOne(count, selected, insertion))
              << "count " << count << " mask " << mask << " at " << insertion;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lc
