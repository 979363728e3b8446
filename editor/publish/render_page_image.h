#pragma once

#include <QImage>
#include <QString>

namespace lc {
class VectDocument;
}

// The page picture `page` with all the annotation objects of `objects` burnt in, at 100 %
// and antialiased, written to `target` in the format its extension names (JPEG at quality
// 100 for ".jpg"). The objects are painted into `page` itself, so nothing is copied when
// nothing else shares it. The target is a file of the pass's scratch folders, deleted
// again after the run, and is not waited for to reach the disk. Throws std::runtime_error
// when there is no picture or the file cannot be written.
void RenderPageInPlace(QImage& page, const lc::VectDocument& objects, const QString& target);
