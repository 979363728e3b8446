/*
 * Translates between combo-box indices and the view's alignment and fill constants. Each direction
 * falls back to left or clear for unknown input, except IndexFromViewFill, which returns -1 for a
 * fill it does not know.
 */
#include "editor/rules/toolbar_values.h"

#include "platform/vector/vect_object.h"

namespace lc {

int ViewAlignFromIndex(int index) {
  switch (index) {
    case 1:
      return VectAlign::Centre;
    case 2:
      return VectAlign::Right;
    default:
      return VectAlign::Left;
  }
}

int IndexFromViewAlign(int align) {
  switch (align) {
    case VectAlign::Centre:
      return 1;
    case VectAlign::Right:
      return 2;
    default:
      return 0;
  }
}

int ViewFillFromIndex(int index) { return index == 1 ? VectFill::Solid : VectFill::Clear; }

int IndexFromViewFill(int fill) {
  switch (fill) {
    case VectFill::Clear:
      return 0;
    case VectFill::Solid:
      return 1;
    default:
      return -1;
  }
}

}  // namespace lc
