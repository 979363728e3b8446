/*
 * Keeps the book's pages as shared entries in order. Removal only unlinks a page, and MoveStep
 * reorders by taking an entry out and inserting it again.
 */
#include "editor/book/step_list.h"

#include "editor/book/shared_entries.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lc {

bool TStepList::AddStep(std::shared_ptr<TStepItems> step) {
  FSteps.push_back(std::move(step));
  return true;
}

void TStepList::ClearSteps() { FSteps.clear(); }

bool TStepList::RemoveStep(const TStepItems* step) {
  UnlinkEntry(FSteps, step);
  return true;
}

std::shared_ptr<TStepItems> TStepList::GetStep(int index) const { return EntryAt(FSteps, index); }

void TStepList::MoveStep(int from, int to) {
  // GetStep checks `from` first. `to` is clamped after the erase, so with 3 pages MoveStep(0, 9)
  // puts the page at index 2.
  std::shared_ptr<TStepItems> step = GetStep(from);
  if (to < 0) throw std::out_of_range("list index out of bounds (" + std::to_string(to) + ")");
  FSteps.erase(FSteps.begin() + from);
  FSteps.insert(FSteps.begin() + std::min(to, StepCount()), std::move(step));
}

}  // namespace lc
