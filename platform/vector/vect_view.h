#pragma once

#include "platform/vector/vect_document.h"

#include <QAbstractScrollArea>
#include <QPointF>

namespace lc {

// The editor view: the page picture with its vector objects, zoomed and scrolled.
// The document holds everything in page-picture pixels; only this view knows the
// zoom. Whoever changes the document calls refresh() afterwards.
class VectView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr double kMinZoom = 1.0;

    explicit VectView(QWidget* parent = nullptr);

    VectDocument& document() { return m_document; }
    const VectDocument& document() const { return m_document; }

    // Loads the page picture; a file that cannot be read leaves the view blank.
    bool loadPicture(const QString& path);
    void blankPicture();
    void refresh();

    // Zoom in percent; 100 shows page pixels 1:1. Zero or less is ignored.
    double zoom() const { return m_zoom; }
    void setZoom(double percent);
    // Fits the page picture into the visible area; nothing happens without one.
    void fitToWindow();

    // Between viewport pixels and page-picture pixels, for the current zoom and
    // scroll position.
    QPointF viewToPage(const QPointF& viewPoint) const;
    QPointF pageToView(const QPointF& pagePoint) const;

signals:
    void zoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF scaledPictureSize() const;
    QPointF pictureOrigin() const;
    void updateScrollBars();
    void paintSelection(QPainter& painter) const;

    VectDocument m_document;
    double m_zoom = 100.0;
};

} // namespace lc
