#pragma once

#include <QImage>
#include <QString>

namespace lc {
class VectDocument;
}

// Flattens the picture and objects of the off-screen page `view` into `target`: every
// annotation object burnt in, at 100 % and antialiased, in the format the extension names
// (JPEG at quality 100 for ".jpg"). The view is the pass's own copy of a page, so its
// picture is taken out of it and painted where it lies (RenderPageInPlace): the view is left
// without a picture and the flattened one is returned, for the caller to reuse its memory.
// Throws std::runtime_error when the view has no picture or the file cannot be written.
QImage RenderPageImage(lc::VectDocument& view, const QString& target);

// The same for the page picture `page` with the objects of `objects`: the objects are
// painted into `page` itself, so nothing is copied when nothing else shares it. The target
// is a file of the pass's scratch folders, deleted again after the run, and is not waited
// for to reach the disk.
void RenderPageInPlace(QImage& page, const lc::VectDocument& objects, const QString& target);
