#pragma once

#include "editor/book/step_items.h"

#include <memory>
#include <vector>

namespace lc {

// The book: its pages in order. Page i is thumbnail i of the page list. Removing
// or clearing only unlinks pages; a page lives on while something (the shown page,
// an editor object) still refers to it.
class TStepList {
 public:
  std::vector<std::shared_ptr<TStepItems>> FSteps;

  bool AddStep(std::shared_ptr<TStepItems> step);
  void ClearSteps();
  int StepCount() const { return int(FSteps.size()); }
  // Unlinks the step when it is in the list; true in every case.
  bool RemoveStep(const TStepItems* step);
  // Throws std::out_of_range outside 0 .. StepCount() - 1.
  std::shared_ptr<TStepItems> GetStep(int index) const;
  // Takes the step at `from` out and inserts it at `to`; a `to` at or past the
  // end puts it last. Throws std::out_of_range for a `from` outside the list or a
  // negative `to`.
  void MoveStep(int from, int to);
};

}  // namespace lc
