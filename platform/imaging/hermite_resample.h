#pragma once

#include <QImage>
#include <QSize>

namespace lc {

// The picture resampled to `size` with a Hermite filter: smooth, without the ringing of
// sharper filters and without the blockiness of nearest-pixel scaling, for shrinking and
// enlarging alike. Pictures with transparency are filtered premultiplied, so transparent
// pixels do not darken their neighbours, and keep their transparency; others come back
// opaque (Format_RGB32). Throws std::invalid_argument for a null picture or a size below
// one pixel in either direction.
QImage ResampleHermite(const QImage& source, QSize size);

}  // namespace lc
