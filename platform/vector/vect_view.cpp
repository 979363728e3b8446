/*
 * Draws the editor view and maps between its viewport and the page picture: zoom, scroll ranges,
 * the shadowed picture, its objects, the preview of a drag and the selection frames. pictureOrigin
 * is the one place the picture's viewport position is worked out, from the zoom, the viewport size
 * and the scroll values. viewToPage, pageToView, painting and placing the text editor all build on
 * it. refresh is the common path after any document change: it closes typing into an object that
 * is gone, then updates the scroll ranges, moves the text editor, repaints and reports the
 * selection, in that order.
 */
#include "platform/vector/vect_view.h"

#include "platform/vector/vect_interaction.h"
#include "platform/vector/vect_painter.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace lc {
namespace {

constexpr int kMargin = 12;  // room around the picture for its shadow
// The shadow is this many translucent rectangles, each shifted one pixel further down and to the
// right.
constexpr int kShadowDepth = 6;
// Side of a grip square, in view pixels whatever the zoom.
constexpr int kGripSize = 7;

}  // namespace

VectView::VectView(QWidget* parent) : QAbstractScrollArea(parent), m_interaction(VectInteraction::Select) {
  // paintEvent fills the whole viewport itself, so Qt's background fill is not needed.
  viewport()->setAutoFillBackground(false);
  // Tracking brings moves without a pressed button, which updateCursor needs for hover cursors.
  viewport()->setMouseTracking(true);
  // Strong focus lets clicks and Tab give the view the keys that keyPressEvent handles.
  setFocusPolicy(Qt::StrongFocus);
  updateScrollBars();
}

VectView::~VectView() {
  // Text still being typed is dropped with the view, not reported from a view
  // that is going.
  if (m_textEditor) m_textEditor->removeEventFilter(this);
}

bool VectView::loadPicture(const QString& path) {
  // The progress signal brackets the load with 0 and 100, with no steps between them.
  emit progress(0);
  const bool loaded = m_document.loadPicture(path);
  // Refreshes even when loading fails, so the view shows whatever the document now holds.
  refresh();
  emit progress(100);
  return loaded;
}

void VectView::blankPicture() {
  m_document.blankPicture();
  refresh();
}

void VectView::refresh() {
  // Typing into an object that is no longer there would go nowhere.
  if (isEditingText() && !m_document.contains(m_textHandle)) endTextEdit(false);
  // Scroll ranges come first: setRange can clamp the scroll values that pictureOrigin reads, and
  // the editor is then placed from the settled origin.
  updateScrollBars();
  placeTextEditor();
  viewport()->update();
  reportSelectionChange();
}

void VectView::setInteraction(int mode) {
  m_interaction = mode;
  // A drag in progress is dropped without finishing: no object is drawn and no move is reported.
  m_drag = Drag{};
  viewport()->unsetCursor();
  viewport()->update();
}

void VectView::setZoom(double percent) {
  // The negated test also rejects NaN.
  if (!(percent > 0.0)) return;
  // Only kMinZoom bounds this setter. m_zoomLowest and m_zoomHighest bound the view's own steps in
  // stepZoom.
  percent = std::max(percent, kMinZoom);
  // An unchanged zoom neither refreshes nor emits zoomChanged.
  if (percent == m_zoom) return;
  m_zoom = percent;
  refresh();
  emit zoomChanged(m_zoom);
}

void VectView::setZoomLimits(double lowest, double highest) {
  m_zoomLowest = std::max(kMinZoom, lowest);
  // The highest limit never falls below the lowest, so setZoomLimits(50, 20) leaves the range 50
  // to 50.
  m_zoomHighest = std::max(m_zoomLowest, highest);
}

void VectView::fitToWindow() {
  const QImage& picture = m_document.picture();
  if (picture.isNull()) return;
  // Leaves the margin on every side for the shadow.
  const QSize room = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
  if (room.width() <= 0 || room.height() <= 0) return;
  // The smaller ratio makes both sides fit. A 1600x600 picture in 800x600 of room gives min(0.5,
  // 1.0), which is a zoom of 50%.
  const double fit = std::min(double(room.width()) / picture.width(), double(room.height()) / picture.height());
  setZoom(fit * 100.0);
}

QSizeF VectView::scaledPictureSize() const { return QSizeF(m_document.picture().size()) * (m_zoom / 100.0); }

// A picture smaller than the viewport is centred; a larger one scrolls.
QPointF VectView::pictureOrigin() const {
  const QSizeF size = scaledPictureSize();
  const QSize room = viewport()->size();
  // The picture is centred when it fits together with its margins. Otherwise it starts a margin in
  // from the scrolled edge: an extent of 1000 in 600 available pixels, scrolled by 200, starts at
  // 12-200=-188.
  auto along = [](qreal extent, int available, int scrolled) {
    const qreal total = extent + 2 * kMargin;
    if (total <= available) return (available - extent) / 2.0;
    return qreal(kMargin - scrolled);
  };
  return QPointF(along(size.width(), room.width(), horizontalScrollBar()->value()),
                 along(size.height(), room.height(), verticalScrollBar()->value()));
}

QPointF VectView::viewToPage(const QPointF& viewPoint) const {
  // The inverse of pageToView; both read the current scroll position through pictureOrigin.
  return (viewPoint - pictureOrigin()) / (m_zoom / 100.0);
}

QPointF VectView::pageToView(const QPointF& pagePoint) const { return pagePoint * (m_zoom / 100.0) + pictureOrigin(); }

void VectView::updateScrollBars() {
  const QSizeF size = scaledPictureSize();
  const QSize room = viewport()->size();
  // Rounds the scaled size up so its fractional pixel is still reachable. A width of 1000.4
  // becomes 1001+24=1025, and a 600-pixel viewport gets the range 0 to 425, which matches
  // pictureOrigin's scrolled case.
  const int width = int(std::ceil(size.width())) + 2 * kMargin;
  const int height = int(std::ceil(size.height())) + 2 * kMargin;
  horizontalScrollBar()->setRange(0, std::max(0, width - room.width()));
  horizontalScrollBar()->setPageStep(room.width());
  verticalScrollBar()->setRange(0, std::max(0, height - room.height()));
  verticalScrollBar()->setPageStep(room.height());
}

// Viewport margins shrink the viewport itself, so all viewport coordinates stay relative to the
// area left for the page.
void VectView::reserveEdges(int left, int top) { setViewportMargins(left, top, 0, 0); }

void VectView::resizeEvent(QResizeEvent* event) {
  // The base class runs first so that viewport() already has its new size when the ranges are
  // worked out.
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
  placeTextEditor();
}

// The deltas are ignored: pictureOrigin reads the scroll values directly, so it is enough to
// reposition the editor and repaint.
void VectView::scrollContentsBy(int, int) {
  placeTextEditor();
  viewport()->update();
}

void VectView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  const QImage& picture = m_document.picture();
  // Without a picture the view stays white; no objects and no selection are drawn.
  if (picture.isNull()) return;

  const QRectF place(pictureOrigin(), scaledPictureSize());
  // The six offset rectangles overlap, so the shadow is darkest next to the picture, where all of
  // them stack.
  for (int depth = kShadowDepth; depth > 0; --depth)
    painter.fillRect(place.translated(depth, depth), QColor(0, 0, 0, 12));
  // Smooth scaling is used only when the picture is not shown at 1:1.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom != 100.0);
  painter.drawImage(place, picture);

  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
  // Objects are painted in page pixels under this translation and scale, so PaintVectObjects needs
  // no knowledge of the zoom.
  painter.translate(place.topLeft());
  painter.scale(m_zoom / 100.0, m_zoom / 100.0);
  PaintVectObjects(painter, m_document);
  painter.restore();

  // Both are drawn after restore, in view pixels, with the selection last so that frames and grips
  // lie on top.
  paintDrag(painter);
  paintSelection(painter);
}

// Frames and grips are drawn in view pixels so that they keep their size at any
// zoom. An object that may not be resized shows its frame without grips.
void VectView::paintSelection(QPainter& painter) const {
  for (int i = 0; i < m_document.selectionCount(); ++i) {
    const int handle = m_document.selectedHandle(i);
    // Selected handles that the document no longer contains are skipped.
    if (!m_document.contains(handle)) continue;
    const VectObject& o = m_document.object(handle);
    // A line gets no dashed frame, only its two end grips.
    if (o.kind() != VectKind::Line) {
      // Maps the two corners separately, so the frame follows both the zoom and the scroll.
      const QRectF area(pageToView(QPointF(o.rect().topLeft())),
                        pageToView(QPointF(o.rect().x() + o.width(), o.rect().y() + o.height())));
      painter.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DashLine));
      painter.setBrush(Qt::NoBrush);
      // The frame is moved out one view pixel at the left and top edges.
      painter.drawRect(area.adjusted(-1, -1, 0, 0));
    }
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (const VectGripPoint& grip : GripPoints(o)) {
      const QPointF at = pageToView(grip.at);
      // Each grip square is centred on its point.
      painter.drawRect(QRectF(at.x() - kGripSize / 2.0, at.y() - kGripSize / 2.0, kGripSize, kGripSize));
    }
  }
}

// What a drag in progress shows: the object being drawn, painted as it will look
// (a blur area as its outline, since its picture is made once it exists), or the
// band of a selection by area.
void VectView::paintDrag(QPainter& painter) const {
  if (m_drag.kind == DragKind::Band) {
    painter.setPen(QPen(QColor(30, 90, 200), 1, Qt::DotLine));
    painter.setBrush(QColor(30, 90, 200, 30));
    // normalized() lets the band be dragged in any direction from the press point.
    painter.drawRect(QRect(m_drag.startView, m_drag.nowView).normalized());
    return;
  }
  if (m_drag.kind != DragKind::Draw) return;
  // drawnCorners gives nothing for a click that would make no object, so nothing is previewed.
  const std::optional<VectCorners> corners = drawnCorners();
  if (!corners) return;
  // The preview is a copy of the template object, so it shows the style the new object will get.
  VectObject draft = m_document.templateObject();
  draft.setKind(KindDrawnBy(m_interaction));
  draft.setCorners(corners->x1, corners->y1, corners->x2, corners->y2);
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.translate(pictureOrigin());
  painter.scale(m_zoom / 100.0, m_zoom / 100.0);
  if (draft.kind() == VectKind::Picture) {
    // Pen width 0 is Qt's cosmetic pen: one device pixel wide at any scale.
    painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(draft.rect().x(), draft.rect().y(), draft.width(), draft.height()));
  } else {
    PaintVectObject(painter, draft);
  }
  painter.restore();
}

}  // namespace lc
