#pragma once

namespace lc {

class TStepItems;

// Numbers the sequence labels of a page 1, 2, 3 ... in the order of its object list,
// so that adding or removing one never leaves a gap or a repeat.
void NumberSequenceLabels(TStepItems& step);

}  // namespace lc
