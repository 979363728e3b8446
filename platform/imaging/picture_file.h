#pragma once

#include <QImage>
#include <QString>

namespace lc {

// Reads a picture file by its content (JPEG, PNG, BMP, GIF, TIFF, ICO, ... whatever the
// installed image plugins read), turned upright when the file says it was taken rotated.
// Throws std::runtime_error naming the file and the reason when it cannot be read or has
// no pixels.
QImage LoadPicture(const QString& path);
// The same into `picture`, whose pixel memory is reused when it is of the file's size and
// format and nothing else shares it; on failure `picture` is left empty.
void LoadPictureInto(const QString& path, QImage& picture);

// The picture over a white background, for formats without transparency: left alone
// otherwise, transparent pixels would come out black.
QImage FlattenOnWhite(const QImage& picture);

// What a written picture is for. A kept file (the user's, or one that outlives the run)
// reaches the disk before it replaces the old one; a scratch file, deleted again within
// the run, is only renamed into place, since waiting for the disk gains it nothing. A
// remade file, one made again in the same place on every run and read by nothing while a
// run writes it (the thumbnails of the working folder), is written straight over the old
// one, which keeps its place on disk: a new file each time would cost the file system an
// allocation and a release. When that write fails the file is gone, not half written.
enum class PictureFile { Kept, Scratch, Remade };

// Writes the picture in the format its extension names (".jpg" gives JPEG), replacing
// the file. quality: 0 to 100 for lossy formats, -1 for the writer's default. Pictures
// with transparency are put on white first when the format cannot keep it. Throws
// std::runtime_error naming the file and the reason; a kept or scratch file that was there
// before stays as it was when writing fails.
void SavePicture(const QImage& picture, const QString& path, int quality = -1, PictureFile kind = PictureFile::Kept);

}  // namespace lc
