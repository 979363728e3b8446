#pragma once

#include "platform/vector/vect_object.h"

namespace lc {

// What a press in the view does: select and move objects, or draw one object of a
// kind. The numbers are the view's own and are what the editor sets.
namespace VectInteraction {
constexpr int DrawLine = 4;
constexpr int DrawBox = 8;
constexpr int DrawEllipse = 16;
constexpr int DrawPicture = 32;
constexpr int DrawLabel = 64;
constexpr int Select = 128;
constexpr int DrawTextBox = 4096;
}  // namespace VectInteraction

// The kind of object a drawing mode makes; 0 for selecting and unknown modes.
constexpr int KindDrawnBy(int interaction) {
  switch (interaction) {
    case VectInteraction::DrawLine:
      return VectKind::Line;
    case VectInteraction::DrawBox:
      return VectKind::Box;
    case VectInteraction::DrawEllipse:
      return VectKind::Ellipse;
    case VectInteraction::DrawPicture:
      return VectKind::Picture;
    case VectInteraction::DrawLabel:
      return VectKind::Label;
    case VectInteraction::DrawTextBox:
      return VectKind::TextBox;
    default:
      return 0;
  }
}

}  // namespace lc
