/*
 * Decides whether a point falls on a vector object, allowing a reach of 4 units. A line is hit
 * near the segment between its ends, and any other kind is hit near its bounding rectangle.
 */
#include "editor/rules/hit_test.h"

#include "platform/vector/vect_object.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace lc {
namespace {

constexpr std::int64_t kReach = 4;

}  // namespace

bool HitTestVectObject(const VectObject& h, int bx, int by) {
  // 64 bits: corners come from files, and the products below must not overflow.
  const std::int64_t x1 = h.x1(), y1 = h.y1(), x2 = h.x2(), y2 = h.y2();
  const std::int64_t px = bx, py = by;
  if (h.kind() == VectKind::Line) {
    const std::int64_t dx = std::abs(x2 - x1);
    const std::int64_t dy = std::abs(y2 - y1);
    const std::int64_t minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const std::int64_t minY = std::min(y1, y2), maxY = std::max(y1, y2);
    const bool together = (x1 < x2 && y1 < y2) || (x1 > x2 && y1 > y2);
    const bool opposite = (x1 < x2 && y1 > y2) || (x1 > x2 && y1 < y2);
    // Steep lines are measured across x and shallow ones across y, so the divisor is always the
    // longer side and is never zero (here dy > dx >= 0). For the line (0,0)-(10,20) and the point
    // (5,10), lx = 10*10/20 = 5, which is a hit.
    if (dx < dy) {
      if (py < minY - kReach || py > maxY + kReach) return false;
      std::int64_t lx = x1;  // vertical
      if (together)
        lx = minX + (py - minY) * dx / dy;
      else if (opposite)
        lx = minX + (maxY - py) * dx / dy;
      return std::abs(px - lx) < kReach;
    }
    if (px < minX - kReach || px > maxX + kReach) return false;
    std::int64_t ly = y1;  // horizontal, or no length at all
    if (together)
      ly = minY + (px - minX) * dy / dx;
    else if (opposite)
      ly = minY + (maxX - px) * dy / dx;
    return std::abs(py - ly) < kReach;
  }
  const std::int64_t left = std::min(x1, x2), right = std::max(x1, x2);
  const std::int64_t top = std::min(y1, y2), bottom = std::max(y1, y2);
  // The comparisons are strict, so for integer points the rectangle grows by 3 units on each side.
  return left - kReach < px && px < right + kReach && top - kReach < py && py < bottom + kReach;
}

}  // namespace lc
