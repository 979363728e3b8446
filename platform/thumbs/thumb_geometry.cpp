/*
 * Maps between thumbnail indices and viewport points for a grid in which each cell is a border
 * followed by the thumbnail. Painting, hit testing, drop placement and the scroll range all use
 * this one layout.
 */
#include "platform/thumbs/thumb_geometry.h"

#include <algorithm>

namespace lc {

QRect ThumbRect(const ThumbGeometry& g, int index, QPoint scroll) {
  const int columns = std::max(1, g.gridWidth);
  const int column = index % columns;
  const int row = index / columns;
  // For example, with the default sizes and gridWidth 3, index 4 is column 1, row 1, placed at
  // (154 + 4, 184 + 4) = (158, 188) before scrolling.
  return QRect(column * g.cellWidth() + g.horizBorder - scroll.x(), row * g.cellHeight() + g.vertBorder - scroll.y(),
               g.thumbWidth, g.thumbHeight);
}

int ThumbIndexAt(const ThumbGeometry& g, QPoint pos, QPoint scroll, int count) {
  const QPoint content = pos + scroll;
  // Negative content is refused first, because integer division rounds toward zero and would place
  // such a point in column or row 0.
  if (content.x() < 0 || content.y() < 0) return -1;
  const int column = content.x() / g.cellWidth();
  const int row = content.y() / g.cellHeight();
  if (column >= std::max(1, g.gridWidth)) return -1;
  const int index = row * std::max(1, g.gridWidth) + column;
  // A point in a cell's border maps to that cell but lies outside the thumbnail, so it gives -1.
  if (index >= count || !ThumbRect(g, index, scroll).contains(pos)) return -1;
  return index;
}

int InsertionIndex(const ThumbGeometry& g, QPoint pos, QPoint scroll, int count) {
  const int columns = std::max(1, g.gridWidth);
  const int column = std::clamp((pos.x() + scroll.x()) / g.cellWidth(), 0, columns - 1);
  const int row = std::max(0, (pos.y() + scroll.y()) / g.cellHeight());
  // Points below the last row clamp to count, which means after the last thumbnail.
  return std::clamp(column + row * columns, 0, std::max(0, count));
}

int ContentHeight(const ThumbGeometry& g, int count) {
  const int columns = std::max(1, g.gridWidth);
  const int rows = (count + columns - 1) / columns;
  // Rows round up, and one more border is added below the last row. For example, 7 thumbnails in 3
  // columns take 3 * 184 + 4 = 556.
  return rows * g.cellHeight() + g.vertBorder;
}

}  // namespace lc
