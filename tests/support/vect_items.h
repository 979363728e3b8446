#pragma once

#include "editor/book/vect_item.h"

#include <QString>

#include <cstdint>
#include <memory>

// A stored annotation object between two corners, the way tests and benchmarks build the
// pages of a book; the other fields keep their defaults.
inline std::shared_ptr<lc::TvectItem> MakeVectItem(int kind, int left, int top, int right, int bottom,
                                                   int lineWidth = 1)
{
    auto item = std::make_shared<lc::TvectItem>();
    item->FKind = std::uint8_t(kind);
    item->FLeft = QString::number(left);
    item->FTop = QString::number(top);
    item->FRight = QString::number(right);
    item->FBottom = QString::number(bottom);
    item->FFontHeight = QStringLiteral("0");
    item->FLineWidth = QString::number(lineWidth);
    return item;
}
