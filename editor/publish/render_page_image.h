#pragma once

#include <QImage>
#include <QString>

namespace lc {
class VectDocument;
}

// The page picture of `view` with all its annotation objects burnt in, at 100 % and
// antialiased, written to `target` in the format its extension names (JPEG at quality 100
// for ".jpg"). The view is left as it was. Throws std::runtime_error when the view has no
// picture or the file cannot be written.
void RenderPageImage(const lc::VectDocument& view, const QString& target);

// The same for the page picture `page` with the objects of `objects`: the objects are
// painted into `page` itself, so nothing is copied when nothing else shares it. The
// target is a file of the pass's scratch folders, deleted again after the run, and is not
// waited for to reach the disk.
void RenderPageInPlace(QImage& page, const lc::VectDocument& objects, const QString& target);
