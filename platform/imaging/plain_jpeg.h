#pragma once

#include <QByteArray>
#include <QImage>

class QIODevice;

namespace lc {

// A short road for the JPEG files the rendering pass reads and writes by the hundred: plain
// colour JPEGs without comments, EXIF data or colour profiles, decoded straight into and
// encoded straight out of the 32-bit pixels we paint in. Qt's plugin goes through a 24-bit
// row and converts every pixel on the way in and out; the JPEG library does the same work
// in its own colour conversion. The results are the bytes and pixels Qt's plugin gives for
// these files, with the same library settings; anything else is left to Qt.

// Decodes `file` into `picture` (as Format_RGB32, its memory reused when it already has that
// size and format, its other properties kept as Qt's reader keeps them) and returns true.
// Returns false for anything but a plain colour JPEG that decodes without a warning; the
// caller then reads the file another way (`picture` keeps its size and format, not always
// its pixels).
bool ReadPlainJpeg(const QByteArray& file, QImage& picture);

// Whether WritePlainJpeg takes this picture: opaque 32 bits a pixel, no texts, no colour
// space.
bool CanWritePlainJpeg(const QImage& picture);
// Writes such a picture to `device` as a JPEG file; quality 0 to 100, -1 for the usual
// default. False when the device refused the bytes (its error says why).
bool WritePlainJpeg(const QImage& picture, int quality, QIODevice& device);

}  // namespace lc
