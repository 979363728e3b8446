#pragma once

#include <QImage>

class QPainter;

namespace lc {

class VectDocument;
class VectObject;

// The one routine that draws vector objects, on screen and into published pages
// alike, so that what the editor shows is what the book shows. The painter works in
// page-picture pixels; a view sets its own zoom and scroll transform before calling.
void PaintVectObject(QPainter& painter, const VectObject& object);
// Every visible object in drawing order.
void PaintVectObjects(QPainter& painter, const VectDocument& document);

// The page picture with all objects burnt in, at 100 %, antialiased.
QImage FlattenVectDocument(const VectDocument& document);
// The same into `page` itself (made RGB32 first when it is not): the document gives only
// its objects. Painting needs no copy of the picture when nothing else shares `page`.
void BurnVectObjects(QImage& page, const VectDocument& document);

}  // namespace lc
