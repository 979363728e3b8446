#pragma once

#include <QPointF>

#include <vector>

namespace lc {

class VectDocument;
class VectObject;

// The handles a selected object offers: eight around a box, the two end points of
// a line.
enum class VectGrip {
  None,
  TopLeft,
  Top,
  TopRight,
  Right,
  BottomRight,
  Bottom,
  BottomLeft,
  Left,
  LineStart,
  LineEnd,
};

struct VectGripPoint {
  VectGrip grip;
  QPointF at;  // page pixels
};

// An object's two corners as it stores them (a line keeps its direction).
struct VectCorners {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool operator==(const VectCorners&) const = default;
};

VectCorners CornersOf(const VectObject& object);

// The grips of an object; none when its style forbids resizing.
std::vector<VectGripPoint> GripPoints(const VectObject& object);

// Whether a page point lies on the object as the view picks it up: a line near its
// stroke, an unfilled box or oval near its outline only (so that what lies inside
// stays reachable), anything else inside its area. `tolerance` in page pixels.
bool TouchesObject(const VectObject& object, QPointF page, double tolerance);

// The topmost visible, selectable object touched at a page point, or
// VectDocument::kNoHandle.
int PickObject(const VectDocument& document, QPointF page, double tolerance);

// The corners after `grip` was dragged by (dx, dy) page pixels from `start`. Box
// corners come back in order whichever way the grip crossed the opposite edge.
VectCorners ResizedCorners(const VectCorners& start, VectGrip grip, int dx, int dy);

// The corners moved by (dx, dy), kept within the range positions may take.
VectCorners MovedCorners(const VectCorners& start, int dx, int dy);

// Positions of objects stay within this distance of the page origin, so that
// moving, pasting and resizing never overflow.
constexpr int kMaxVectCoordinate = 1 << 24;

}  // namespace lc
