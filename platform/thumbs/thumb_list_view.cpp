/*
 * Shows a list of images as a scrollable grid of thumbnails and turns mouse and keyboard input
 * into selection and drag signals. Items live in m_items in display order. The selection stores
 * item ids rather than indices, in order, and the last id is the current item, so inserts,
 * removals and moves keep it on the same pictures. All positions come from the ThumbGeometry
 * functions plus the vertical scroll value, so painting, hit tests and the scroll range agree. A
 * drag only reports its position through dragOver and its end through dragDrop or dragEnded; the
 * view itself does not move items on a drop.
 */
#include "platform/thumbs/thumb_list_view.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace lc {
namespace {

const QColor kBorderColor(192, 192, 192);  // silver
const QColor kSelectionColor(255, 0, 0);
const QColor kMarkColor(255, 0, 0);
constexpr int kMarkWidth = 3;
// Offset of the drop shadow. paintEvent adds it, so a thumbnail whose shadow still shows is
// painted.
constexpr int kShadowDepth = 3;

}  // namespace

QImage LoadThumbPicture(const QString& fileName, QSize box) {
  // An empty thumbnail, whose picture comes later.
  if (fileName.isEmpty()) return QImage();
  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  // size() can be invalid when the format does not report it before decoding. The picture is then
  // read at full size and scaled when painted.
  const QSize size = reader.size();
  if (size.isValid() && (size.width() > box.width() || size.height() > box.height()))
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio));
  return reader.read();
}

ThumbListView::ThumbListView(QWidget* parent) : QAbstractScrollArea(parent) {
  // There is no horizontal scrolling, because the column count is fixed by gridWidth.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  // Mouse tracking lets mouseMoveEvent run with no button held, which mouseMovedOver needs.
  viewport()->setMouseTracking(true);
  m_autoScroll.setInterval(kAutoScrollInterval);
  connect(&m_autoScroll, &QTimer::timeout, this, &ThumbListView::autoScroll);
  updateScrollBars();
}

void ThumbListView::setThumbGeometry(const ThumbGeometry& geometry) {
  // Pictures already loaded keep the size read for the old box; paintThumb scales them to the new
  // area.
  m_geometry = geometry;
  updateScrollBars();
  viewport()->update();
}

void ThumbListView::appendImage(const QString& fileName) { insertImage(imageCount(), fileName); }

void ThumbListView::insertImage(int index, const QString& fileName) {
  // The picture is read synchronously, between the two progress signals.
  emit progress(0);
  ThumbItem thumb;
  thumb.fileName = fileName;
  thumb.picture = LoadThumbPicture(fileName, QSize(m_geometry.thumbWidth, m_geometry.thumbHeight));
  // Ids are never reused, not even after clear, so a stale id in the selection cannot match a new
  // item.
  thumb.id = m_nextId++;
  // The index is clamped, so an out-of-range insert goes at the start or the end. The selection is
  // left untouched.
  m_items.insert(m_items.begin() + std::clamp(index, 0, imageCount()), std::move(thumb));
  updateScrollBars();
  viewport()->update();
  emit progress(100);
}

QString ThumbListView::imageFileName(int index) const {
  if (index < 0 || index >= imageCount()) return QString();
  return m_items[std::size_t(index)].fileName;
}

ThumbItem& ThumbListView::item(int index) {
  // Unlike imageFileName, an invalid index throws here.
  if (index < 0 || index >= imageCount()) throw std::out_of_range("no thumbnail at " + std::to_string(index));
  return m_items[std::size_t(index)];
}

void ThumbListView::removeImage(int index) {
  if (index < 0 || index >= imageCount()) return;
  const quint64 gone = m_items[std::size_t(index)].id;
  m_items.erase(m_items.begin() + index);
  m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), gone), m_selection.end());
  // When the last selected item is removed, the item now at its index, or the new last item,
  // becomes selected without an imageSelect signal. For example, removing index 4 of 5 selects the
  // new index 3.
  if (m_selection.empty() && imageCount() > 0)
    m_selection.push_back(m_items[std::size_t(std::min(index, imageCount() - 1))].id);
  updateScrollBars();
  viewport()->update();
}

void ThumbListView::moveImage(int from, int to) {
  // to is an index in the list after the item is taken out, clamped to its end. For example,
  // moving 1 to 3 in A B C D gives A C D B. The selection follows ids, so the moved item stays
  // selected.
  if (from < 0 || from >= imageCount() || to < 0)
    throw std::out_of_range("thumbnail move " + std::to_string(from) + " -> " + std::to_string(to));
  ThumbItem moving = std::move(m_items[std::size_t(from)]);
  m_items.erase(m_items.begin() + from);
  m_items.insert(m_items.begin() + std::min(to, imageCount()), std::move(moving));
  viewport()->update();
}

void ThumbListView::clear() {
  // m_nextId is kept as it is, so ids stay unique.
  m_items.clear();
  m_selection.clear();
  m_insertionMark = -1;
  updateScrollBars();
  viewport()->update();
}

int ThumbListView::indexOfId(quint64 id) const {
  const auto it = std::find_if(m_items.begin(), m_items.end(), [id](const ThumbItem& t) { return t.id == id; });
  return it == m_items.end() ? -1 : int(it - m_items.begin());
}

int ThumbListView::selectedIndex() const { return m_selection.empty() ? -1 : indexOfId(m_selection.back()); }

std::vector<int> ThumbListView::selectedIndices() const {
  std::vector<int> indices;
  // The indices come in selection order, not sorted; the last one is the current item.
  for (quint64 id : m_selection) indices.push_back(indexOfId(id));
  return indices;
}

bool ThumbListView::isSelected(int index) const {
  return index >= 0 && index < imageCount() &&
         std::find(m_selection.begin(), m_selection.end(), m_items[std::size_t(index)].id) != m_selection.end();
}

void ThumbListView::selectOnly(int index) {
  m_selection.clear();
  // An index outside the list leaves nothing selected, and no signal is sent.
  if (index >= 0 && index < imageCount()) m_selection.push_back(m_items[std::size_t(index)].id);
  viewport()->update();
}

void ThumbListView::selectWithoutEvent(int index) { selectOnly(index); }

void ThumbListView::makeCurrentWithoutEvent(int index) {
  if (!isSelected(index)) {
    selectOnly(index);
    return;
  }
  // Moving the id to the end makes the item current while the rest of the selection stays.
  const quint64 id = m_items[std::size_t(index)].id;
  m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), id), m_selection.end());
  m_selection.push_back(id);
  viewport()->update();
}

void ThumbListView::userSelect(int index) {
  selectOnly(index);
  emit imageSelect(index);
}

void ThumbListView::toggle(int index) {
  // Requires a valid index, since the id is read before any check. Deselecting sends no signal, so
  // the item selected before it silently becomes current.
  const quint64 id = m_items[std::size_t(index)].id;
  if (isSelected(index)) {
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), id), m_selection.end());
    viewport()->update();
    return;
  }
  m_selection.push_back(id);
  viewport()->update();
  emit imageSelect(index);
}

void ThumbListView::selectRange(int from, int to) {
  m_selection.clear();
  const int step = from <= to ? 1 : -1;
  // Both ends are included and to is added last, so it becomes current. For example, from 5 to 2
  // selects 5, 4, 3, 2. Both must be valid indices.
  for (int i = from; i != to + step; i += step) m_selection.push_back(m_items[std::size_t(i)].id);
  viewport()->update();
  emit imageSelect(to);
}

int ThumbListView::insertionIndex(QPoint viewportPos) const {
  return InsertionIndex(m_geometry, viewportPos, scrollOffset(), imageCount());
}

void ThumbListView::setInsertionMark(int index) {
  // Repaints only when the mark actually moves.
  if (index == m_insertionMark) return;
  m_insertionMark = index;
  viewport()->update();
}

void ThumbListView::scrollLines(int lines) {
  QScrollBar* bar = verticalScrollBar();
  // setValue clamps to the range, so scrolling past either end stops there.
  bar->setValue(bar->value() + lines * bar->singleStep());
}

QPoint ThumbListView::scrollOffset() const {
  return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void ThumbListView::updateScrollBars() {
  QScrollBar* bar = verticalScrollBar();
  // For example, content 556 pixels high in a 400-pixel viewport scrolls from 0 to 156.
  bar->setRange(0, std::max(0, ContentHeight(m_geometry, imageCount()) - viewport()->height()));
  bar->setPageStep(viewport()->height());
  // One line is a quarter cell, at least 1 pixel; 184 / 4 = 46 with the default sizes.
  bar->setSingleStep(std::max(1, m_geometry.cellHeight() / 4));
}

void ThumbListView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // The viewport height sets both the range and the page step.
  updateScrollBars();
}

// Positions are recomputed from the scroll values on every paint, so a repaint is all a scroll
// needs.
void ThumbListView::scrollContentsBy(int, int) { viewport()->update(); }

void ThumbListView::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  const int index = ThumbIndexAt(m_geometry, pos, scrollOffset(), imageCount());
  if (event->button() == Qt::LeftButton) {
    m_mouseDown = true;
    m_pressPos = pos;
    // Only a left press can start a drag; the press point is the origin for the drag threshold.
    m_pendingSingle = -1;
  }
  // A press on no thumbnail leaves the selection as it was.
  if (index < 0) return;
  const Qt::KeyboardModifiers mods = event->modifiers();
  if (event->button() == Qt::LeftButton && (mods & Qt::ControlModifier)) {
    toggle(index);
  } else if (event->button() == Qt::LeftButton && (mods & Qt::ShiftModifier) && selectedIndex() >= 0) {
    // Shift extends the selection from the current item to the clicked one. With no current item,
    // the press falls through to the cases below.
    selectRange(selectedIndex(), index);
  } else if (!isSelected(index)) {
    // Any button pressed on an unselected thumbnail selects only that thumbnail. A non-left press
    // on a selected one changes nothing.
    userSelect(index);
  } else if (event->button() == Qt::LeftButton) {
    // A press on a selected thumbnail may start dragging the whole selection;
    // only a release without a drag narrows the selection to it.
    m_pendingSingle = index;
  }
}

void ThumbListView::mouseMoveEvent(QMouseEvent* event) {
  // Sent on every move, with or without a button held, because the viewport tracks the mouse.
  emit mouseMovedOver();
  const QPoint pos = event->position().toPoint();
  if (!m_mouseDown) return;
  if (!m_dragging) {
    const QPoint moved = pos - m_pressPos;
    // The larger of the two distances must reach kDragThreshold, and something must be selected to
    // drag.
    if (std::max(std::abs(moved.x()), std::abs(moved.y())) < kDragThreshold || m_selection.empty()) return;
    m_dragging = true;
    // Once a drag starts, the release no longer narrows the selection.
    m_pendingSingle = -1;
  }
  // The pointer held outside the list ends the drag, as leaving it does.
  if (!viewport()->rect().contains(pos)) {
    endDrag();
    m_mouseDown = false;
    emit dragEnded();
    return;
  }
  m_dragPos = pos;
  // Within kScrollZone pixels of the top or bottom edge, the timer keeps scrolling while the
  // pointer stays still.
  const bool nearEdge = pos.y() < kScrollZone || pos.y() > viewport()->height() - kScrollZone;
  if (nearEdge && !m_autoScroll.isActive())
    m_autoScroll.start();
  else if (!nearEdge)
    m_autoScroll.stop();
  emit dragOver(pos);
}

void ThumbListView::mouseReleaseEvent(QMouseEvent* event) {
  // Only the left button ends a press that mousePressEvent recorded.
  if (event->button() != Qt::LeftButton) return;
  m_mouseDown = false;
  if (m_dragging) {
    endDrag();
    // The drop point is reported in viewport pixels; insertionIndex turns it into a place in the
    // list.
    emit dragDrop(event->position().toPoint());
    return;
  }
  if (m_pendingSingle >= 0) {
    const int index = m_pendingSingle;
    m_pendingSingle = -1;
    // A click on a selected thumbnail without a drag narrows the selection to that thumbnail here.
    userSelect(index);
  }
}

void ThumbListView::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  // Cleared so that moving back in without a new press cannot start a drag.
  m_mouseDown = false;
  if (m_dragging) {
    endDrag();
    // Leaving the view ends the drag without a drop.
    emit dragEnded();
  }
}

void ThumbListView::endDrag() {
  m_dragging = false;
  m_pendingSingle = -1;
  m_autoScroll.stop();
  // m_mouseDown is left to the caller, which knows whether the button is still held.
  setInsertionMark(-1);
}

void ThumbListView::autoScroll() {
  if (!m_dragging) {
    m_autoScroll.stop();
    return;
  }
  // Scrolls one line per tick toward the edge the drag point is near.
  if (m_dragPos.y() < kScrollZone) scrollLines(-1);
  if (m_dragPos.y() > viewport()->height() - kScrollZone) scrollLines(1);
  // The content under the still pointer has moved, so the drag position is sent again.
  emit dragOver(m_dragPos);
}

void ThumbListView::keyPressEvent(QKeyEvent* event) {
  const int current = selectedIndex();
  int target = -1;
  switch (event->key()) {
    case Qt::Key_Up:
      // Up and Down move one row. With no current item (-1), Up goes to 0 and Down to min(count -
      // 1, gridWidth - 1).
      target = std::max(0, current - std::max(1, m_geometry.gridWidth));
      break;
    case Qt::Key_Down:
      target = std::min(imageCount() - 1, current + std::max(1, m_geometry.gridWidth));
      break;
    case Qt::Key_Home:
      target = 0;
      break;
    case Qt::Key_End:
      target = imageCount() - 1;
      break;
    default:
      // Other keys go to the scroll area's own handling.
      QAbstractScrollArea::keyPressEvent(event);
      return;
  }
  // Covers an empty list, where End gives -1, and a key that would not move the selection.
  if (target < 0 || target >= imageCount() || target == current) return;
  const QRect shown = ThumbRect(m_geometry, target, scrollOffset());
  if (shown.top() < 0 || shown.bottom() > viewport()->height())
    verticalScrollBar()->setValue(shown.top() + scrollOffset().y() - m_geometry.vertBorder);
  userSelect(target);
}

void ThumbListView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), Qt::white);
  for (int i = 0; i < imageCount(); ++i) {
    const QRect r = ThumbRect(m_geometry, i, scrollOffset());
    // Skips thumbnails whose rectangle and shadow lie wholly outside the viewport.
    if (r.bottom() + kShadowDepth < 0 || r.top() > viewport()->height()) continue;
    // Sent with its index just before each visible thumbnail is painted.
    emit beforeImageDraw(i);
    paintThumb(painter, i);
  }
  if (m_insertionMark >= 0) {
    // Drawn in the gap above the thumbnail the drop goes before; the place
    // after the last thumbnail is the gap below it.
    const QRect r = ThumbRect(m_geometry, m_insertionMark, scrollOffset());
    // The mark sits halfway into the border above the thumbnail: 2 pixels above its top with the
    // default border of 4.
    const int y = r.top() - m_geometry.vertBorder / 2;
    painter.setPen(QPen(kMarkColor, kMarkWidth));
    painter.drawLine(r.left(), y, r.left() + m_geometry.thumbWidth, y);
  }
}

void ThumbListView::paintThumb(QPainter& painter, int index) {
  const ThumbItem& t = m_items[std::size_t(index)];
  const QRect r = ThumbRect(m_geometry, index, scrollOffset());
  // Three translucent copies offset by 3, 2 and 1 pixels overlap, so the shadow is darkest next to
  // the thumbnail. The white fill then covers the part under the thumbnail.
  for (int depth = kShadowDepth; depth > 0; --depth) painter.fillRect(r.translated(depth, depth), QColor(0, 0, 0, 20));
  painter.fillRect(r, Qt::white);

  QRect area = r.adjusted(2, 2, -2, -2);
  auto band = [&](const QString& text, const ThumbTextStyle& style, bool top) {
    if (text.isEmpty()) return;
    QFont font = painter.font();
    font.setBold(style.bold);
    const int height = QFontMetrics(font).height() + 2;
    const QRect line = top ? QRect(area.left(), area.top(), area.width(), height)
                           : QRect(area.left(), area.bottom() - height + 1, area.width(), height);
    if (style.background.isValid()) painter.fillRect(line, style.background);
    painter.setFont(font);
    painter.setPen(style.color);
    painter.drawText(line, Qt::AlignCenter, text);
    // Each drawn band takes its height from the area left over, so the info band sits above the
    // bottom band. An empty text takes no room.
    area = top ? area.adjusted(0, height, 0, 0) : area.adjusted(0, 0, 0, -height);
  };
  band(t.topText, t.topStyle, true);
  band(t.bottomText, t.bottomStyle, false);
  band(t.infoText, t.infoStyle, false);

  if (!t.picture.isNull()) {
    // The picture is scaled to fit what the bands leave, keeping its aspect ratio, and centred; a
    // smaller picture is enlarged to fill that area.
    const QSize size = t.picture.size().scaled(area.size(), Qt::KeepAspectRatio);
    const QRect place(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
                      size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(place, t.picture);
  }

  painter.setPen(QPen(kBorderColor, 1));
  painter.setBrush(Qt::NoBrush);
  // Shrunk by one pixel so the 1-pixel outline falls inside r.
  painter.drawRect(r.adjusted(0, 0, -1, -1));
  if (isSelected(index)) {
    painter.setPen(QPen(kSelectionColor, kSelectionWidth));
    const qreal half = kSelectionWidth / 2.0;
    // The selection frame is centred on the edge of r, with half of it outside, and is drawn over
    // the grey border.
    painter.drawRect(QRectF(r).adjusted(-half, -half, half, half));
  }
}

}  // namespace lc
