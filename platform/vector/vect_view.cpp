#include "platform/vector/vect_view.h"

#include "platform/vector/vect_painter.h"

#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace lc {
namespace {

constexpr int kMargin = 12;      // room around the picture for its shadow
constexpr int kShadowDepth = 6;
constexpr int kGripSize = 7;

} // namespace

VectView::VectView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    updateScrollBars();
}

bool VectView::loadPicture(const QString& path)
{
    const bool loaded = m_document.loadPicture(path);
    refresh();
    return loaded;
}

void VectView::blankPicture()
{
    m_document.blankPicture();
    refresh();
}

void VectView::refresh()
{
    updateScrollBars();
    viewport()->update();
}

void VectView::setZoom(double percent)
{
    if (!(percent > 0.0))
        return;
    percent = std::max(percent, kMinZoom);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    refresh();
    emit zoomChanged(m_zoom);
}

void VectView::fitToWindow()
{
    const QImage& picture = m_document.picture();
    if (picture.isNull())
        return;
    const QSize room = viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    if (room.width() <= 0 || room.height() <= 0)
        return;
    const double fit = std::min(double(room.width()) / picture.width(),
                                double(room.height()) / picture.height());
    setZoom(fit * 100.0);
}

QSizeF VectView::scaledPictureSize() const
{
    return QSizeF(m_document.picture().size()) * (m_zoom / 100.0);
}

// A picture smaller than the viewport is centred; a larger one scrolls.
QPointF VectView::pictureOrigin() const
{
    const QSizeF size = scaledPictureSize();
    const QSize room = viewport()->size();
    auto along = [](qreal extent, int available, int scrolled) {
        const qreal total = extent + 2 * kMargin;
        if (total <= available)
            return (available - extent) / 2.0;
        return qreal(kMargin - scrolled);
    };
    return QPointF(along(size.width(), room.width(), horizontalScrollBar()->value()),
                   along(size.height(), room.height(), verticalScrollBar()->value()));
}

QPointF VectView::viewToPage(const QPointF& viewPoint) const
{
    return (viewPoint - pictureOrigin()) / (m_zoom / 100.0);
}

QPointF VectView::pageToView(const QPointF& pagePoint) const
{
    return pagePoint * (m_zoom / 100.0) + pictureOrigin();
}

void VectView::updateScrollBars()
{
    const QSizeF size = scaledPictureSize();
    const QSize room = viewport()->size();
    const int width = int(std::ceil(size.width())) + 2 * kMargin;
    const int height = int(std::ceil(size.height())) + 2 * kMargin;
    horizontalScrollBar()->setRange(0, std::max(0, width - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    verticalScrollBar()->setRange(0, std::max(0, height - room.height()));
    verticalScrollBar()->setPageStep(room.height());
}

void VectView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void VectView::scrollContentsBy(int, int)
{
    viewport()->update();
}

void VectView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const QImage& picture = m_document.picture();
    if (picture.isNull())
        return;

    const QRectF place(pictureOrigin(), scaledPictureSize());
    for (int depth = kShadowDepth; depth > 0; --depth)
        painter.fillRect(place.translated(depth, depth), QColor(0, 0, 0, 12));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom != 100.0);
    painter.drawImage(place, picture);

    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform |
                           QPainter::TextAntialiasing);
    painter.translate(place.topLeft());
    painter.scale(m_zoom / 100.0, m_zoom / 100.0);
    PaintVectObjects(painter, m_document);
    painter.restore();

    paintSelection(painter);
}

// Grips are drawn in view pixels so that they keep their size at any zoom.
void VectView::paintSelection(QPainter& painter) const
{
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    for (int i = 0; i < m_document.selectionCount(); ++i) {
        const VectObject& o = m_document.object(m_document.selectedHandle(i));
        QList<QPointF> corners;
        if (o.kind() == VectKind::Line) {
            corners = {QPointF(o.x1() + 0.5, o.y1() + 0.5), QPointF(o.x2() + 0.5, o.y2() + 0.5)};
        } else {
            const QRectF r(o.rect().x(), o.rect().y(), o.width(), o.height());
            corners = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
        }
        for (const QPointF& corner : corners) {
            const QPointF at = pageToView(corner);
            painter.drawRect(QRectF(at.x() - kGripSize / 2.0, at.y() - kGripSize / 2.0,
                                    kGripSize, kGripSize));
        }
    }
}

} // namespace lc
