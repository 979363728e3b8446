#pragma once

namespace lc {

// The largest font height the tool bar and the drawing defaults give a text, in
// page pixels: larger than any page needs.
constexpr int kMaxFontSize = 500;
// One step of the font-size buttons.
constexpr int kFontSizeStep = 3;

// The alignment box counts Left, Center, Right; the view counts left 0, right 1,
// centre 2. Anything else is taken as left.
int ViewAlignFromIndex(int index);
int IndexFromViewAlign(int align);

// The fill-style box counts Clear, Solid; the view counts solid 0, clear 1.
// Anything else is taken as clear; a view fill the box has no item for gives -1.
int ViewFillFromIndex(int index);
int IndexFromViewFill(int fill);

}  // namespace lc
