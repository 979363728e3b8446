#pragma once

#include <QString>

namespace lc {
class VectDocument;
}

// The page picture of `view` with all its annotation objects burnt in, at 100 % and
// antialiased, written to `target` in the format its extension names (JPEG at quality 100
// for ".jpg"). The view is left as it was. Throws std::runtime_error when the view has no
// picture or the file cannot be written.
void RenderPageImage(const lc::VectDocument& view, const QString& target);
