/*
 * Sizes, writes and lists the viewer's page thumbnails. ThumbnailSize picks the box,
 * WriteThumbnail resamples an already loaded picture to that box and saves it under the page's
 * file name, and MakeThumbnail loads the page, calls WriteThumbnail and then adds the ThumbLine
 * entry.
 */
#include "editor/publish/thumbnail.h"

#include "common/paths.h"
#include "platform/imaging/hermite_resample.h"
#include "platform/imaging/picture_file.h"
#include "platform/imaging/scaled_side.h"

#include <stdexcept>

namespace {

constexpr int kUprightHeight = 140;
constexpr int kLandscapeWidth = 180;

}  // namespace

QSize ThumbnailSize(QSize picture) {
  const int w = picture.width();
  const int h = picture.height();
  if (w < 1 || h < 1)
    throw std::invalid_argument("A picture of " + std::to_string(w) + " x " + std::to_string(h) +
                                " pixels has no thumbnail");
  // Square pages take this branch too. For a 1000 x 2000 page the height is 140 and the width is
  // 1000 scaled by 140/2000, which gives 70.
  if (h >= w) return {lc::ScaledSide(w, kUprightHeight, h), kUprightHeight};
  return {kLandscapeWidth, lc::ScaledSide(h, kLandscapeWidth, w)};
}

QString ThumbLine(const QString& picturePath, QSize thumbnail) {
  return picturePath + QLatin1Char('|') + QString::number(thumbnail.width()) + QLatin1Char('|') +
         QString::number(thumbnail.height());
}

QSize WriteThumbnail(const QImage& picture, const QString& picturePath, const QString& folder) {
  const QSize size = ThumbnailSize(picture.size());
  const std::string target =
      common::AddBackslash(folder.toStdString()) + common::ExtractFileName(picturePath.toStdString());
  // Thumbnails are made again on every pass, in the same place.
  lc::SavePicture(lc::ResampleHermite(picture, size), QString::fromStdString(target), -1, lc::PictureFile::Remade);
  return size;
}

void MakeThumbnail(const QString& picturePath, const QString& folder, QStringList& thumbList) {
  const QSize size = WriteThumbnail(lc::LoadPicture(picturePath), picturePath, folder);
  // A 70 x 140 thumbnail of "p/1.jpg" adds the line "p/1.jpg|70|140".
  thumbList.append(ThumbLine(picturePath, size));
}
