#include "editor/book/vect_item.h"

#include "editor/book/strict_int.h"
#include "platform/vector/blur.h"
#include "platform/vector/vect_document.h"

namespace lc {

void TvectItem::ReadFromVect(const VectDocument& editor, int h) {
  const VectObject& o = editor.object(h);
  FKind = std::uint8_t(o.kind());
  if (FKind == VectKind::Line) FEndShape = std::uint8_t(o.endShape());
  if (FKind == VectKind::TextBox || FKind == VectKind::Label) {
    FText = o.text();
    FFontName = o.fontName();
  }
  FFontHeight = QString::number(o.fontHeight());
  FLeft = QString::number(o.x1());
  FTop = QString::number(o.y1());
  FRight = QString::number(o.x2());
  FBottom = QString::number(o.y2());
  FTextAlign = std::uint8_t(o.textAlign());
  FBrushStyle = std::uint8_t(o.brushStyle());
  FBrushColor = o.brushColor();
  FLineColor = o.lineColor();
  FLineWidth = QString::number(o.lineWidth());
  FTransparency = o.transparency();
}

void TvectItem::AddToVect(VectDocument& editor) {
  // The link to this item, and every number the object needs, are made sure of
  // before the object exists: a failure must not leave a stray object that would
  // break the match between the view's objects and the page's list.
  std::shared_ptr<TvectItem> self = shared_from_this();
  const int left = StrictToInt(FLeft);
  const int top = StrictToInt(FTop);
  const int right = StrictToInt(FRight);
  const int bottom = StrictToInt(FBottom);
  const int fontHeight = StrictToInt(FFontHeight);
  const int lineWidth = StrictToInt(FLineWidth);

  const int h = editor.addObject();
  VectObject& o = editor.object(h);
  o.setKind(FKind);
  if (FKind == VectKind::Line) o.setEndShape(FEndShape);
  if (FKind == VectKind::TextBox) {
    o.setText(FText);
    o.setFontStyle(0);
    o.setTextBackgroundStyle(VectFill::Clear);
    if (FBrushStyle == VectFill::Clear) {
      o.setBorderStyle(VectLineStyle::None);
      o.setBrushStyle(VectFill::Clear);
    } else {
      o.setBorderColor(255);
      o.setBorderStyle(VectLineStyle::Solid);
    }
    if (!FFontName.isEmpty()) o.setFontName(FFontName);
  }
  if (FKind == VectKind::Label) {
    o.setText(FText);
    o.setFontStyle(VectFontStyle::Bold);
    o.setFontName(FFontName);
  }
  o.setCorners(left, top, right, bottom);
  o.setFontHeight(fontHeight);
  o.setTextAlign(FTextAlign);
  o.setBrushStyle(FBrushStyle);
  o.setBrushColor(FBrushColor);
  o.setLineColor(FLineColor);
  o.setLineWidth(lineWidth);
  o.setTransparency(FTransparency);
  // What the stored form does not hold follows from the item itself, not from the
  // tool used last: a box stored with line width -1 is a highlight, sequence labels
  // keep their size, and every object the editor makes has solid lines.
  o.setHighlight(FKind == VectKind::Box && lineWidth == -1);
  o.setStyleFlags(FKind == VectKind::Label ? VectStyle::Selectable | VectStyle::Movable | VectStyle::Visible
                                           : VectStyle::All);
  o.setLineStyle(VectLineStyle::Solid);
  if (FKind == VectKind::Picture) {
    // Made from the page each time, so the blur always shows what lies under it.
    o.setPicture(MakeBlurPicture(editor.picture(), o.rect()));
    o.setBrushStyle(VectFill::Clear);
  }
  o.setUserData(std::move(self));
}

std::shared_ptr<TvectItem> VectItemOf(const VectObject& object) {
  return std::static_pointer_cast<TvectItem>(object.userData());
}

}  // namespace lc
