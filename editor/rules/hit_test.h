#pragma once

namespace lc {

class VectObject;

// Whether the page point (bx, by) selects the object: within 3 pixels of a line,
// measured across its flatter direction, or inside a box's area grown by 3 pixels.
// Integer arithmetic only, so that a click hits exactly where the user sees it hit
// at any zoom.
bool HitTestVectObject(const VectObject& object, int bx, int by);

}  // namespace lc
