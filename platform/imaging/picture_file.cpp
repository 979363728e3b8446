#include "platform/imaging/picture_file.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <stdexcept>

namespace lc {
namespace {

std::runtime_error PictureError(const char* what, const QString& path, const QString& reason)
{
    return std::runtime_error(std::string(what) + " " + QDir::toNativeSeparators(path).toStdString() + ": " +
                              reason.toStdString());
}

bool KeepsTransparency(const QByteArray& format)
{
    return format == "png" || format == "gif" || format == "tif" || format == "tiff" || format == "ico" ||
           format == "webp";
}

} // namespace

QImage LoadPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        throw PictureError("Cannot read the picture", path, reader.errorString());
    if (picture.width() < 1 || picture.height() < 1)
        throw PictureError("Cannot read the picture", path, QStringLiteral("it has no pixels"));
    return picture;
}

QImage FlattenOnWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return picture;
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.setDotsPerMeterX(picture.dotsPerMeterX());
    flat.setDotsPerMeterY(picture.dotsPerMeterY());
    flat.fill(Qt::white);
    QPainter painter(&flat);
    painter.drawImage(0, 0, picture);
    painter.end();
    return flat;
}

void SavePicture(const QImage& picture, const QString& path, int quality)
{
    if (picture.isNull())
        throw PictureError("Cannot write the picture", path, QStringLiteral("there is no picture"));
    const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
    if (!QImageWriter::supportedImageFormats().contains(format))
        throw PictureError("Cannot write the picture", path, QStringLiteral("unknown picture format"));
    // Written beside the target and renamed over it, so a failed write leaves the old file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw PictureError("Cannot write the picture", path, file.errorString());
    QImageWriter writer(&file, format);
    writer.setQuality(quality);
    const QImage out = KeepsTransparency(format) ? picture : FlattenOnWhite(picture);
    if (!writer.write(out))
        throw PictureError("Cannot write the picture", path, writer.errorString());
    if (!file.commit())
        throw PictureError("Cannot write the picture", path, file.errorString());
}

} // namespace lc
