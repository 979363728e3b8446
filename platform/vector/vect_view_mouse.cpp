// How the editor view answers the mouse, the wheel and the keys: picking, moving,
// resizing, drawing, selecting by area and zooming.
#include "platform/vector/vect_view.h"

#include "platform/vector/vect_interaction.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace lc {
namespace {

// pickTolerance divides this by the zoom, so picking feels the same at every zoom.
constexpr double kPickReach = 4.0;  // view pixels around a stroke or an edge
// Checked on each axis separately, so the area that catches a grip is a square.
constexpr double kGripReach = 5.5;  // view pixels around a grip's centre
constexpr int kClickSlop = 3;       // view pixels a press may move and still be a click
// A click in a text-drawing mode makes an object of the template's size, when the
// template has at least this size.
constexpr int kMinClickSize = 4;

// Line grips and VectGrip::None fall to the default cross cursor.
Qt::CursorShape GripCursor(VectGrip grip) {
  switch (grip) {
    case VectGrip::TopLeft:
    case VectGrip::BottomRight:
      return Qt::SizeFDiagCursor;
    case VectGrip::TopRight:
    case VectGrip::BottomLeft:
      return Qt::SizeBDiagCursor;
    case VectGrip::Top:
    case VectGrip::Bottom:
      return Qt::SizeVerCursor;
    case VectGrip::Left:
    case VectGrip::Right:
      return Qt::SizeHorCursor;
    default:
      return Qt::CrossCursor;
  }
}

// floor rounds negative fractions down, so -0.3 becomes -1, like the pixel that contains it.
int PagePixel(double coordinate) {
  return int(std::clamp(std::floor(coordinate), double(-kMaxVectCoordinate), double(kMaxVectCoordinate)));
}

bool IsTextKind(int kind) { return kind == VectKind::Label || kind == VectKind::TextBox; }

}  // namespace

std::vector<int> VectView::selection() const {
  std::vector<int> handles;
  for (int i = 0; i < m_document.selectionCount(); ++i) handles.push_back(m_document.selectedHandle(i));
  return handles;
}

// Compares with the last reported list, so a change is reported once whether it came from the
// owner, the document or the mouse.
void VectView::reportSelectionChange() {
  std::vector<int> now = selection();
  if (now == m_reportedSelection) return;
  m_reportedSelection = std::move(now);
  emit selectionChanged();
}

// At 200%, for example, 4 view pixels are 2 page pixels.
double VectView::pickTolerance() const { return kPickReach * 100.0 / m_zoom; }

VectView::GripTarget VectView::gripAt(QPoint viewPoint) const {
  // The selection is searched from its end, and the first grip within reach on both axes wins.
  for (int i = m_document.selectionCount() - 1; i >= 0; --i) {
    const int handle = m_document.selectedHandle(i);
    if (!m_document.contains(handle)) continue;
    for (const VectGripPoint& grip : GripPoints(m_document.object(handle))) {
      const QPointF at = pageToView(grip.at);
      if (std::abs(at.x() - viewPoint.x()) <= kGripReach && std::abs(at.y() - viewPoint.y()) <= kGripReach)
        return {handle, grip.grip};
    }
  }
  return {};
}

QPoint VectView::pageDelta(QPoint fromView, QPoint toView) const {
  // Rounds the page delta. Seven view pixels at 200% give 3.5, which lround makes 4.
  const QPointF delta = QPointF(toView - fromView) * (100.0 / m_zoom);
  return QPoint(int(std::lround(delta.x())), int(std::lround(delta.y())));
}

void VectView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  // An open text editor keeps its text before the press is handled.
  if (isEditingText()) endTextEdit(true);
  const QPoint at = event->position().toPoint();
  // Grips are found before the owner hears of the press: the owner may take the
  // selection away, yet a press on a grip is meant for that grip.
  const GripTarget grip =
      m_interaction == VectInteraction::Select && event->button() == Qt::LeftButton ? gripAt(at) : GripTarget{};
  // Remembered so that mouseUp is sent exactly once for this press, from the release or from
  // viewportEvent.
  m_pressReported = event->button();
  emit mouseDown(event->button(), at.x(), at.y());
  // Only the left button starts a drag.
  if (event->button() == Qt::LeftButton) startDrag(event, grip);
  // Reports the changes made by the owner's handler and by startDrag.
  reportSelectionChange();
  viewport()->update();
}

void VectView::startDrag(QMouseEvent* event, const GripTarget& grip) {
  m_drag = Drag{};
  m_drag.button = event->button();
  m_drag.startView = m_drag.nowView = event->position().toPoint();
  m_drag.startPage = viewToPage(event->position());
  // A drawing mode draws only over a picture; without one, the drag stays None.
  if (KindDrawnBy(m_interaction) != 0) {
    if (m_document.hasPicture()) m_drag.kind = DragKind::Draw;
    return;
  }
  // Any interaction that neither draws nor selects starts no drag.
  if (m_interaction != VectInteraction::Select) return;

  // The handle is checked again because the owner's mouseDown handler may have rebuilt the
  // objects. Resizing adds the object to the selection and records its start corners.
  if (grip.handle != VectDocument::kNoHandle && m_document.contains(grip.handle)) {
    m_document.select(grip.handle);
    m_drag.kind = DragKind::Resize;
    m_drag.grip = grip.grip;
    m_drag.moving.push_back({grip.handle, CornersOf(m_document.object(grip.handle))});
    return;
  }
  const bool adding = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  const int hit = PickObject(m_document, m_drag.startPage, pickTolerance());
  if (hit == VectDocument::kNoHandle) {
    // An empty spot starts a band, first clearing the selection unless Shift or Ctrl is held.
    if (!adding) m_document.unselectAll();
    m_drag.kind = DragKind::Band;
    return;
  }
  // A press on a selected object keeps the whole selection, so several objects move together. An
  // unselected object replaces the selection unless Shift or Ctrl is held.
  if (!m_document.isSelected(hit)) {
    if (!adding) m_document.unselectAll();
    m_document.select(hit);
  }
  m_drag.kind = DragKind::Move;
  // Selected objects that are not movable stay put; the drag is a Move even if none can move.
  for (int handle : selection())
    if (m_document.contains(handle) && (m_document.object(handle).styleFlags() & VectStyle::Movable))
      m_drag.moving.push_back({handle, CornersOf(m_document.object(handle))});
}

void VectView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (m_drag.kind == DragKind::None) {
    // With no drag running, a move only updates the hover cursor.
    updateCursor(at);
    return;
  }
  m_drag.nowView = at;
  followDrag();
  viewport()->update();
}

void VectView::followDrag() {
  // The delta is always measured from the press, and corners are rebuilt from their start values,
  // so rounding does not add up over many moves.
  const QPoint delta = pageDelta(m_drag.startView, m_drag.nowView);
  // Draw and Band drags only need nowView, which the repaint reads.
  if (m_drag.kind != DragKind::Move && m_drag.kind != DragKind::Resize) return;
  for (const Moving& m : m_drag.moving) {
    if (!m_document.contains(m.handle)) continue;
    const VectCorners c = m_drag.kind == DragKind::Move ? MovedCorners(m.start, delta.x(), delta.y())
                                                        : ResizedCorners(m.start, m_drag.grip, delta.x(), delta.y());
    VectObject& o = m_document.object(m.handle);
    // changed is set only when corners really differ, so a press and release without movement
    // reports nothing.
    if (CornersOf(o) != c) {
      o.setCorners(c.x1, c.y1, c.x2, c.y2);
      m_drag.changed = true;
    }
  }
}

void VectView::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // mouseUp is sent only for the button whose press is still pending, and not again after
  // viewportEvent has already sent it.
  if (m_pressReported == event->button()) {
    m_pressReported.reset();
    emit mouseUp(event->button(), at.x(), at.y());
  }
  // Only the button that began the drag ends it, and its final position is applied first.
  if (m_drag.kind != DragKind::None && event->button() == m_drag.button) {
    m_drag.nowView = at;
    followDrag();
    finishDrag();
  }
  reportSelectionChange();
  updateCursor(at);
  viewport()->update();
}

std::optional<VectCorners> VectView::drawnCorners() const {
  const int kind = KindDrawnBy(m_interaction);
  const QPointF from = m_drag.startPage;
  const QPointF to = viewToPage(QPointF(m_drag.nowView));
  const QPoint moved = m_drag.nowView - m_drag.startView;
  // A press that moved less than kClickSlop on both axes is a click.
  if (std::abs(moved.x()) < kClickSlop && std::abs(moved.y()) < kClickSlop) {
    const VectObject& model = m_document.templateObject();
    // A click makes an object only in a text mode whose template is at least 4x4; any other click
    // draws nothing.
    if (!IsTextKind(kind) || model.width() < kMinClickSize || model.height() < kMinClickSize) return std::nullopt;
    // The object is centred on the click. A 40x20 template clicked at (100.6,50.2) gives left 80
    // and top 40, and so the corners (80,40)-(119,59).
    const int left = PagePixel(from.x() - model.width() / 2.0);
    const int top = PagePixel(from.y() - model.height() / 2.0);
    return MovedCorners({0, 0, model.width() - 1, model.height() - 1}, left, top);
  }
  const VectCorners c{PagePixel(from.x()), PagePixel(from.y()), PagePixel(to.x()), PagePixel(to.y())};
  // A line keeps the direction in which it was dragged.
  if (kind == VectKind::Line) return c;
  // Every other kind gets sorted corners.
  return VectCorners{std::min(c.x1, c.x2), std::min(c.y1, c.y2), std::max(c.x1, c.x2), std::max(c.y1, c.y2)};
}

void VectView::finishDrag() {
  switch (m_drag.kind) {
    case DragKind::Draw: {
      // The corners are computed before the reset because they are read from m_drag.
      const std::optional<VectCorners> corners = drawnCorners();
      m_drag = Drag{};
      if (!corners) return;
      // The object gets its kind and corners before newObject is emitted.
      const int handle = m_document.addObject();
      VectObject& o = m_document.object(handle);
      o.setKind(KindDrawnBy(m_interaction));
      o.setCorners(corners->x1, corners->y1, corners->x2, corners->y2);
      emit newObject(handle);
      return;
    }
    case DragKind::Band:
      selectInBand();
      m_drag = Drag{};
      return;
    case DragKind::Move:
    case DragKind::Resize: {
      // m_drag is reset before any signal, so an owner that reacts sees no drag still running.
      const Drag drag = std::exchange(m_drag, Drag{});
      if (!drag.changed) return;
      // The owner may rebuild its objects while it hears of one; each handle is
      // checked before it is reported.
      for (const Moving& m : drag.moving)
        if (m_document.contains(m.handle)) emit objectMoveResize(m.handle);
      return;
    }
    case DragKind::None:
      return;
  }
}

// Objects that lie wholly inside the band join the selection.
void VectView::selectInBand() {
  const QRectF band = QRectF(viewToPage(QPointF(m_drag.startView)), viewToPage(QPointF(m_drag.nowView))).normalized();
  // A band under kClickSlop view pixels on both sides counts as a click and adds nothing; the
  // press has already cleared the selection unless Shift or Ctrl was held.
  if (band.width() * m_zoom / 100.0 < kClickSlop && band.height() * m_zoom / 100.0 < kClickSlop) return;
  for (int position = 0; position < m_document.objectCount(); ++position) {
    const int handle = m_document.handleAt(position);
    const VectObject& o = m_document.object(handle);
    const QRectF area(o.rect().x(), o.rect().y(), o.width(), o.height());
    // Only visible, selectable objects whose whole area lies inside the band are added; the rest
    // of the selection stays.
    if (o.isVisible() && (o.styleFlags() & VectStyle::Selectable) && band.contains(area)) m_document.select(handle);
  }
}

void VectView::mouseDoubleClickEvent(QMouseEvent* event) {
  // A double click on a text box in Select mode opens it for typing.
  if (m_interaction == VectInteraction::Select && event->button() == Qt::LeftButton) {
    const int hit = PickObject(m_document, viewToPage(event->position()), pickTolerance());
    if (hit != VectDocument::kNoHandle && m_document.object(hit).kind() == VectKind::TextBox) {
      editText(hit);
      return;
    }
  }
  // Any other double click is handled as one more press.
  mousePressEvent(event);
}

void VectView::updateCursor(QPoint viewPoint) {
  // Drawing modes show a cross everywhere.
  if (KindDrawnBy(m_interaction) != 0) {
    viewport()->setCursor(Qt::CrossCursor);
    return;
  }
  // A grip under the pointer wins over the object beneath it.
  const GripTarget grip = gripAt(viewPoint);
  if (grip.handle != VectDocument::kNoHandle) {
    viewport()->setCursor(GripCursor(grip.grip));
    return;
  }
  const int hit = PickObject(m_document, viewToPage(QPointF(viewPoint)), pickTolerance());
  // A movable object shows the move cursor; anything else gets the default cursor.
  if (hit != VectDocument::kNoHandle && (m_document.object(hit).styleFlags() & VectStyle::Movable))
    viewport()->setCursor(Qt::SizeAllCursor);
  else
    viewport()->unsetCursor();
}

// A pop-up menu opened by the press takes the release away from the view; the
// owner still hears of the end of the press, so that nothing it set up for the
// press stays behind.
bool VectView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ContextMenu && m_pressReported) {
    const Qt::MouseButton button = *m_pressReported;
    m_pressReported.reset();
    // The context menu event carries no button position, so the pointer's current place is used.
    // The drag is dropped without being finished.
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    emit mouseUp(button, at.x(), at.y());
    m_drag = Drag{};
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void VectView::wheelEvent(QWheelEvent* event) {
  // Without Ctrl, or with no vertical turn, the wheel scrolls as usual.
  if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
    QAbstractScrollArea::wheelEvent(event);
    return;
  }
  // Each event is one step, however far the wheel turned.
  stepZoom(event->angleDelta().y() > 0 ? 1 : -1, event->position());
  event->accept();
}

void VectView::stepZoom(int direction, QPointF anchor) {
  // From 100% a step gives 125% or 80%, clamped to the view's zoom limits.
  const double wanted = direction > 0 ? m_zoom * kZoomStepFactor : m_zoom / kZoomStepFactor;
  const double next = std::clamp(wanted, m_zoomLowest, m_zoomHighest);
  // At a limit nothing changes and no signal is sent.
  if (next == m_zoom) return;
  // The page point under the pointer stays under it.
  const QPointF page = viewToPage(anchor);
  setZoom(next);
  // After the zoom the anchored page point sits elsewhere in view pixels; scrolling by that drift
  // brings it back, as far as the scroll ranges allow.
  const QPointF drift = pageToView(page) - anchor;
  horizontalScrollBar()->setValue(horizontalScrollBar()->value() + int(std::lround(drift.x())));
  verticalScrollBar()->setValue(verticalScrollBar()->value() + int(std::lround(drift.y())));
  // zoomIn and zoomOut carry the zoom after the step.
  if (direction > 0)
    emit zoomIn(m_zoom);
  else
    emit zoomOut(m_zoom);
}

void VectView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
  // Keyboard zoom anchors on the viewport centre.
  const QPointF centre = QRectF(viewport()->rect()).center();
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      stepZoom(1, centre);
      break;
    case Qt::Key_Minus:
      stepZoom(-1, centre);
      break;
    case Qt::Key_Left:
      nudgeSelection(-step, 0);
      break;
    case Qt::Key_Right:
      nudgeSelection(step, 0);
      break;
    case Qt::Key_Up:
      nudgeSelection(0, -step);
      break;
    case Qt::Key_Down:
      nudgeSelection(0, step);
      break;
    default:
      // Other keys get the scroll area's default handling.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  event->accept();
}

// The arrow keys move the selected objects by a page pixel (ten with Shift); with
// nothing selected they scroll.
void VectView::nudgeSelection(int dx, int dy) {
  std::vector<int> moved;
  for (int handle : selection()) {
    if (!m_document.contains(handle)) continue;
    VectObject& o = m_document.object(handle);
    // Selected objects that are not movable are left where they are.
    if (!(o.styleFlags() & VectStyle::Movable)) continue;
    const VectCorners c = MovedCorners(CornersOf(o), dx, dy);
    o.setCorners(c.x1, c.y1, c.x2, c.y2);
    moved.push_back(handle);
  }
  // Only an empty selection scrolls, by one single step per page pixel of the nudge. A selection
  // with nothing movable neither scrolls nor reports anything.
  if (m_document.selectionCount() == 0) {
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx * horizontalScrollBar()->singleStep());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy * verticalScrollBar()->singleStep());
    return;
  }
  viewport()->update();
  // Handles are checked before each signal, because an owner reacting to one may rebuild the
  // objects.
  for (int handle : moved)
    if (m_document.contains(handle)) emit objectMoveResize(handle);
}

}  // namespace lc
