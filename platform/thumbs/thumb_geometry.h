#pragma once

#include <QPoint>
#include <QRect>

namespace lc {

// Where thumbnails sit in a list laid out as a grid. Each cell is a border followed
// by the thumbnail, across and down; positions are content pixels, and `scroll` is
// how far the content is scrolled.
struct ThumbGeometry {
  int thumbWidth = 150;
  int thumbHeight = 180;
  int horizBorder = 4;
  int vertBorder = 4;
  int gridWidth = 1;  // columns

  int cellWidth() const { return horizBorder + thumbWidth; }
  int cellHeight() const { return vertBorder + thumbHeight; }
};

// The thumbnail's own rectangle in viewport pixels.
QRect ThumbRect(const ThumbGeometry& g, int index, QPoint scroll);
// The thumbnail under a viewport point, or -1.
int ThumbIndexAt(const ThumbGeometry& g, QPoint pos, QPoint scroll, int count);
// Where a drop at a viewport point inserts: 0 .. count, count meaning after the last.
int InsertionIndex(const ThumbGeometry& g, QPoint pos, QPoint scroll, int count);
// Height of the content for `count` thumbnails.
int ContentHeight(const ThumbGeometry& g, int count);

}  // namespace lc
