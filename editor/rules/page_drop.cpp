/*
 * Works out how a page drag reorders the book. DropOrder cleans the selection and splits the book
 * into the selected block and the rest, then cuts the rest at the landing gap. DropMarkIndex shows
 * that gap while dragging, and DropMoves turns the new order into single moves.
 */
#include "editor/rules/page_drop.h"

#include <algorithm>
#include <numeric>

namespace lc {

std::vector<int> DropOrder(int count, std::vector<int> selected, int insertion) {
  std::vector<int> order(std::size_t(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  selected.erase(std::remove_if(selected.begin(), selected.end(), [count](int i) { return i < 0 || i >= count; }),
                 selected.end());
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // With one page or no usable selection nothing can move, so the book order comes back unchanged.
  if (count <= 1 || selected.empty()) return order;
  insertion = std::clamp(insertion, 0, count);

  std::vector<int> rest;
  std::copy_if(order.begin(), order.end(), std::back_inserter(rest),
               [&](int i) { return !std::binary_search(selected.begin(), selected.end(), i); });
  auto gap = std::count_if(rest.begin(), rest.end(), [insertion](int i) { return i < insertion; });
  // Example: count 5, selected {0, 1}, insertion 3 gives rest {2, 3, 4} and gap 1, raised to 2, so
  // the result is {2, 3, 0, 1, 4}. The page at insertion is unselected and therefore in rest, so
  // gap stays within rest.
  if (selected.back() < insertion && insertion < count) ++gap;

  order.assign(rest.begin(), rest.begin() + gap);
  order.insert(order.end(), selected.begin(), selected.end());
  order.insert(order.end(), rest.begin() + gap, rest.end());
  return order;
}

int DropMarkIndex(int count, const std::vector<int>& selected, int insertion) {
  insertion = std::clamp(insertion, 0, std::max(count, 0));
  const bool fromAbove =
      !selected.empty() && std::all_of(selected.begin(), selected.end(), [insertion](int i) { return i < insertion; });
  return fromAbove && insertion < count ? insertion + 1 : insertion;
}

std::vector<PageMove> DropMoves(int count, const std::vector<int>& selected, int insertion) {
  const std::vector<int> wanted = DropOrder(count, selected, insertion);
  std::vector<int> current(wanted.size());
  std::iota(current.begin(), current.end(), 0);
  std::vector<PageMove> moves;
  // Places are filled from the top; whatever belongs at a place is found below it,
  // so earlier places are never disturbed.
  for (std::size_t place = 0; place < wanted.size(); ++place) {
    // Each move uses positions in the list as the earlier moves left it. For {2, 3, 0, 1, 4} this
    // gives the moves 2 to 0 and 3 to 1, in that order.
    const auto at = std::find(current.begin() + std::ptrdiff_t(place), current.end(), wanted[place]);
    const int from = int(at - current.begin());
    if (from == int(place)) continue;
    current.erase(at);
    current.insert(current.begin() + std::ptrdiff_t(place), wanted[place]);
    moves.push_back({from, int(place)});
  }
  return moves;
}

}  // namespace lc
