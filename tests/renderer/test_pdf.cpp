#include "test_pdf.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

bool WriteTestPdf(const QString& path, const QList<QColor>& colours, QSizeF points)
{
    QPdfWriter writer(path);
    writer.setResolution(72);  // one unit is one point
    writer.setPageSize(QPageSize(points, QPageSize::Point, {}, QPageSize::ExactMatch));
    writer.setPageMargins({0, 0, 0, 0});
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    for (qsizetype i = 0; i < colours.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRectF(QPointF(0, 0), points), colours[i]);
    }
    return painter.end();
}
