#pragma once

#include <vector>

namespace lc {

// One list move: the entry at `from` is taken out and inserted at `to`.
struct PageMove {
  int from;
  int to;
  bool operator==(const PageMove&) const = default;
};

// The page order after dropping the selected pages at an insertion index
// (0 .. count, count meaning after the last page), as the old indices in their new
// order. The selected pages move as one block in their book order. A block coming
// only from above the mark takes the place of the page under it (it lands just
// after that page); any other block lands at the mark. Indices outside the book
// and repeats in the selection are ignored.
std::vector<int> DropOrder(int count, std::vector<int> selected, int insertion);

// Where the red mark goes while dragging: the gap the block will land in, which is
// below the page under the pointer when the block comes only from above it.
int DropMarkIndex(int count, const std::vector<int>& selected, int insertion);

// The list moves that turn the book order into DropOrder's, to be made on the
// thumbnails and on the steps alike so that both stay in step.
std::vector<PageMove> DropMoves(int count, const std::vector<int>& selected, int insertion);

}  // namespace lc
