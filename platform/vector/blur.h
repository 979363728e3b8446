#pragma once

#include <QImage>
#include <QRect>

namespace lc {

// The radius blur objects are made with.
constexpr double kBlurRadius = 13.0;

// A Gaussian blur with a standard deviation of half the radius, strong enough that
// text under a blur object cannot be read. Pixels beyond the edges repeat the edge
// pixel.
QImage BlurImage(const QImage& image, double radius);

// The part of `area` that lies on the image; a null image when none does. Areas
// from two corners given in any order come from RectFromCorners.
QImage CropClamped(const QImage& image, const QRect& area);

// The picture of a blur object covering `area` of `page`: the area's part that lies
// on the page, cut out and blurred, at its place in a picture of the area's size;
// the rest stays transparent. Very large areas are made at a reduced resolution,
// since the picture is stretched over the object anyway.
QImage MakeBlurPicture(const QImage& page, const QRect& area, double radius = kBlurRadius);

}  // namespace lc
