#pragma once

#include "editor/book/vect_item.h"

#include <QStringList>

#include <memory>

namespace lc {

// An item of the given kind and corners, as the editor stores one: font height "0",
// line width "4", everything else at its defaults.
inline std::shared_ptr<TvectItem> MakeItem(int kind, int left, int top, int right, int bottom) {
  auto item = std::make_shared<TvectItem>();
  item->FKind = std::uint8_t(kind);
  item->FLeft = QString::number(left);
  item->FTop = QString::number(top);
  item->FRight = QString::number(right);
  item->FBottom = QString::number(bottom);
  item->FFontHeight = QStringLiteral("0");
  item->FLineWidth = QStringLiteral("4");
  return item;
}

// Every stored field, so that items can be compared whole.
inline QStringList Fields(const TvectItem& i) {
  return {QString::number(i.FKind),
          QString::number(i.FEndShape),
          i.FFontName,
          i.FLeft,
          i.FTop,
          i.FRight,
          i.FBottom,
          i.FFontHeight,
          i.FText,
          QString::number(i.FTextAlign),
          QString::number(i.FBrushStyle),
          QString::number(i.FBrushColor),
          QString::number(i.FLineColor),
          i.FLineWidth,
          QString::number(i.FTransparency)};
}

}  // namespace lc
