#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The viewer's page thumbnails: 140 pixels high for upright and square pages, 180 wide for
// landscape ones, whatever the page's own size.

// The thumbnail size of a page picture of `picture` pixels; the other side keeps the
// page's proportions, rounded half to even and never below one pixel. Throws
// std::invalid_argument for a picture without width or height.
QSize ThumbnailSize(QSize picture);

// The line the viewer configuration finds a thumbnail by: path, width and height joined
// by "|".
QString ThumbLine(const QString& picturePath, QSize thumbnail);

// Writes the thumbnail of an already loaded page picture into `folder` under the page
// picture's file name and returns its size. Needs nothing but its arguments, so pages can
// be done side by side. Throws std::runtime_error when the file cannot be written.
QSize WriteThumbnail(const QImage& picture, const QString& picturePath, const QString& folder);

// Loads the page picture, writes its thumbnail into `folder` and appends its line to
// `thumbList`. Throws std::runtime_error when the picture cannot be read or the
// thumbnail written; `thumbList` is then unchanged.
void MakeThumbnail(const QString& picturePath, const QString& folder, QStringList& thumbList);
