/*
 * Sets each Label object's text to its one-based rank among the step's labels, in list order.
 */
#include "editor/rules/sequence_labels.h"

#include "editor/book/step_items.h"
#include "platform/vector/vect_object.h"

namespace lc {

void NumberSequenceLabels(TStepItems& step) {
  int n = 0;
  for (const auto& item : step.FVectList) {
    if (item->FKind == VectKind::Label) {
      ++n;
      item->FText = QString::number(n);
    }
  }
}

}  // namespace lc
