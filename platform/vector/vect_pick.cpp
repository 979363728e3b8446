/*
 * Hit-testing and corner arithmetic for vector objects, all in page pixels. GripPoints and
 * TouchesObject build the same area from an object's rect origin plus its width and height, so the
 * grips drawn and the region that picks an object line up. PickObject runs TouchesObject over the
 * document from the last position to the first. ResizedCorners and MovedCorners turn a drag delta
 * into new corners, doing the sums in 64 bits and clamping each coordinate to ±kMaxVectCoordinate.
 */
#include "platform/vector/vect_pick.h"

#include "platform/vector/vect_document.h"
#include "platform/vector/vect_object.h"

#include <QLineF>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace lc {
namespace {

// The area starts at the rect's origin but takes its size from width() and height(), not from the
// rect's own size.
QRectF Area(const VectObject& o) { return QRectF(o.rect().x(), o.rect().y(), o.width(), o.height()); }

// A highlighted object counts as a one-pixel stroke whatever its line width, and a negative line
// width counts as zero.
double StrokeWidth(const VectObject& o) { return o.highlight() ? 1.0 : std::max(0, o.lineWidth()); }

// Projects p onto the segment and clamps the projection to the ends. For a=(0,0), b=(10,0) and
// p=(5,3), t is 0.5 and the distance is 3. For p=(-4,3), t clamps to 0 and the distance to a is 5.
double DistanceToSegment(QPointF p, QPointF a, QPointF b) {
  const QPointF ab = b - a;
  const double length2 = QPointF::dotProduct(ab, ab);
  // A segment whose ends coincide has no direction, so the distance to that single point is used,
  // which also avoids dividing by zero.
  if (length2 <= 0.0) return QLineF(p, a).length();
  const double t = std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
  return QLineF(p, a + ab * t).length();
}

bool InsideEllipse(QPointF p, const QRectF& bounds) {
  const double a = bounds.width() / 2.0;
  const double b = bounds.height() / 2.0;
  // A flat or empty ellipse contains nothing, and this test also keeps the divisions below from
  // dividing by zero.
  if (a <= 0.0 || b <= 0.0) return false;
  const double x = (p.x() - bounds.center().x()) / a;
  const double y = (p.y() - bounds.center().y()) / b;
  // Uses coordinates normalised to the radii. For bounds 20x10 at the origin, p=(18,5) gives x=0.8
  // and y=0, so the point is inside.
  return x * x + y * y <= 1.0;
}

bool InsideShape(bool ellipse, QPointF p, const QRectF& bounds) {
  // An empty or inverted rectangle contains nothing. When the inner inset swallows a small
  // unfilled shape, every point inside the outer rectangle therefore counts as a touch.
  if (bounds.width() <= 0.0 || bounds.height() <= 0.0) return false;
  return ellipse ? InsideEllipse(p, bounds) : bounds.contains(p);
}

// Callers widen to qint64 before adding, so the sum cannot overflow int before the clamp.
int Clamped(qint64 value) { return int(std::clamp<qint64>(value, -kMaxVectCoordinate, kMaxVectCoordinate)); }

}  // namespace

VectCorners CornersOf(const VectObject& object) { return {object.x1(), object.y1(), object.x2(), object.y2()}; }

std::vector<VectGripPoint> GripPoints(const VectObject& o) {
  if (!(o.styleFlags() & VectStyle::Resizable)) return {};
  // Line grips sit at the pixel centres of the two end points, with the same +0.5 that
  // TouchesObject uses for the stroke.
  if (o.kind() == VectKind::Line)
    return {{VectGrip::LineStart, QPointF(o.x1() + 0.5, o.y1() + 0.5)},
            {VectGrip::LineEnd, QPointF(o.x2() + 0.5, o.y2() + 0.5)}};
  const QRectF r = Area(o);
  const QPointF c = r.center();
  // Eight grips, clockwise from the top left, at the corners and edge midpoints of Area.
  return {{VectGrip::TopLeft, r.topLeft()},         {VectGrip::Top, QPointF(c.x(), r.top())},
          {VectGrip::TopRight, r.topRight()},       {VectGrip::Right, QPointF(r.right(), c.y())},
          {VectGrip::BottomRight, r.bottomRight()}, {VectGrip::Bottom, QPointF(c.x(), r.bottom())},
          {VectGrip::BottomLeft, r.bottomLeft()},   {VectGrip::Left, QPointF(r.left(), c.y())}};
}

bool TouchesObject(const VectObject& o, QPointF page, double tolerance) {
  if (o.kind() == VectKind::Line) {
    // For example, a tolerance of 4 and a stroke of 3 accept points within 5.5 of the segment.
    const double reach = tolerance + StrokeWidth(o) / 2.0;
    return DistanceToSegment(page, QPointF(o.x1() + 0.5, o.y1() + 0.5), QPointF(o.x2() + 0.5, o.y2() + 0.5)) <= reach;
  }
  const QRectF area = Area(o);
  // The outer shape grows by the tolerance on every side, so a point just outside the edge still
  // picks the object.
  const QRectF outer = area.adjusted(-tolerance, -tolerance, tolerance, tolerance);
  const bool shape = o.kind() == VectKind::Box || o.kind() == VectKind::Ellipse;
  const bool ellipse = o.kind() == VectKind::Ellipse;
  if (!InsideShape(ellipse, page, outer)) return false;
  // Filled boxes and ellipses, and every other kind, are touched anywhere inside the outer shape.
  if (!shape || o.brushStyle() != VectFill::Clear) return true;
  // The hollow middle is the area inset by the tolerance plus the full stroke. A 100x50 box at the
  // origin with tolerance 4 and stroke 2 gets the inner (6,6)-(94,44), so (50,25) misses it while
  // (3,25) hits.
  const double inset = tolerance + StrokeWidth(o);
  const QRectF inner = area.adjusted(inset, inset, -inset, -inset);
  return !InsideShape(ellipse, page, inner);
}

int PickObject(const VectDocument& document, QPointF page, double tolerance) {
  // Walks from the last position to the first, so where objects overlap the one at the higher
  // position wins.
  for (int position = document.objectCount() - 1; position >= 0; --position) {
    const int handle = document.handleAt(position);
    const VectObject& o = document.object(handle);
    // Hidden and non-selectable objects are skipped, so the point reaches whatever lies beneath
    // them.
    if (!o.isVisible() || !(o.styleFlags() & VectStyle::Selectable)) continue;
    if (TouchesObject(o, page, tolerance)) return handle;
  }
  return VectDocument::kNoHandle;
}

VectCorners ResizedCorners(const VectCorners& start, VectGrip grip, int dx, int dy) {
  // A line grip moves only its own end, which keeps the line's direction.
  if (grip == VectGrip::LineStart)
    return {Clamped(qint64(start.x1) + dx), Clamped(qint64(start.y1) + dy), start.x2, start.y2};
  if (grip == VectGrip::LineEnd)
    return {start.x1, start.y1, Clamped(qint64(start.x2) + dx), Clamped(qint64(start.y2) + dy)};

  // Sorts the corners first, so the grip acts on the same edge however the box's corners were
  // stored.
  int left = std::min(start.x1, start.x2), right = std::max(start.x1, start.x2);
  int top = std::min(start.y1, start.y2), bottom = std::max(start.y1, start.y2);
  switch (grip) {
    case VectGrip::TopLeft:
      left = Clamped(qint64(left) + dx);
      top = Clamped(qint64(top) + dy);
      break;
    case VectGrip::Top:
      top = Clamped(qint64(top) + dy);
      break;
    case VectGrip::TopRight:
      right = Clamped(qint64(right) + dx);
      top = Clamped(qint64(top) + dy);
      break;
    case VectGrip::Right:
      right = Clamped(qint64(right) + dx);
      break;
    case VectGrip::BottomRight:
      right = Clamped(qint64(right) + dx);
      bottom = Clamped(qint64(bottom) + dy);
      break;
    case VectGrip::Bottom:
      bottom = Clamped(qint64(bottom) + dy);
      break;
    case VectGrip::BottomLeft:
      left = Clamped(qint64(left) + dx);
      bottom = Clamped(qint64(bottom) + dy);
      break;
    case VectGrip::Left:
      left = Clamped(qint64(left) + dx);
      break;
    // VectGrip::None leaves the corners as they were.
    default:
      return start;
  }
  // Sorts again, so an edge dragged past its opposite swaps with it. With left=10 and right=50,
  // the Left grip moved by dx=60 gives left=70, and the result runs from 50 to 70.
  return {std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Each coordinate is clamped on its own, so at the limit one corner can stop while the other still
// moves.
VectCorners MovedCorners(const VectCorners& start, int dx, int dy) {
  return {Clamped(qint64(start.x1) + dx), Clamped(qint64(start.y1) + dy), Clamped(qint64(start.x2) + dx),
          Clamped(qint64(start.y2) + dy)};
}

}  // namespace lc
