#include "platform/imaging/picture_file.h"

#include "platform/imaging/plain_jpeg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace lc {
namespace {

std::runtime_error PictureError(const char* what, const QString& path, const QString& reason) {
  return std::runtime_error(std::string(what) + " " + QDir::toNativeSeparators(path).toStdString() + ": " +
                            reason.toStdString());
}

bool KeepsTransparency(const QByteArray& format) {
  return format == "png" || format == "gif" || format == "tif" || format == "tiff" || format == "ico" ||
         format == "webp";
}

// Writes `out` to the device, plain JPEGs straight through the JPEG library, and returns
// the reason when that failed. The file's own error names the system's reason (a full disk,
// say); the writer's only says that writing failed.
QString WritePicture(QImageWriter& writer, const QImage& out, QFileDevice& file) {
  const QByteArray format = writer.format();
  const bool plain = (format == "jpg" || format == "jpeg") && CanWritePlainJpeg(out);
  bool written = false;
  if (plain) {
    written = WritePlainJpeg(out, writer.quality(), file);
  } else {
    writer.setDevice(&file);
    written = writer.write(out);
  }
  if (written) return {};
  if (file.error() != QFileDevice::NoError) return file.errorString();
  return plain ? QStringLiteral("the JPEG library could not write it") : writer.errorString();
}

// WritePicture, then closes the file: a reason when either failed.
QString WriteAndClose(QImageWriter& writer, const QImage& out, QFile& file) {
  QString reason = WritePicture(writer, out, file);
  file.close();
  if (reason.isEmpty() && file.error() != QFileDevice::NoError) reason = file.errorString();
  return reason;
}

// Opens `path` for writing over what is there, without following a link: a link in its
// place is removed and a file made instead, so nothing is written where the link points.
int OpenInPlace(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0 && errno == ELOOP && ::unlink(name.constData()) == 0)
    fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  return fd;
}

// Writes the picture straight over the file at `path`, which keeps its place on disk.
// Nothing waits for the disk. A write that fails removes the file rather than leave half a
// picture.
void WriteInPlace(QImageWriter& writer, const QImage& out, const QString& path) {
  const int fd = OpenInPlace(path);
  if (fd < 0) throw PictureError("Cannot write the picture", path, QString::fromLocal8Bit(std::strerror(errno)));
  QFile file;
  if (!file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    throw PictureError("Cannot write the picture", path, file.errorString());
  }
  if (const QString reason = WriteAndClose(writer, out, file); !reason.isEmpty()) {
    QFile::remove(path);
    throw PictureError("Cannot write the picture", path, reason);
  }
}

// Writes the picture under a temporary name beside `path` and renames it over the target:
// readers never see half a picture, and nothing waits for the disk.
void WriteRenamed(QImageWriter& writer, const QImage& out, const QString& path) {
  const QString partial =
      path + QStringLiteral(".partial-") + QString::number(QRandomGenerator::global()->generate64(), 36);
  QFile file(partial);
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
    throw PictureError("Cannot write the picture", path, file.errorString());
  QString reason = WriteAndClose(writer, out, file);
  if (reason.isEmpty() && std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0)
    reason = QString::fromLocal8Bit(std::strerror(errno));
  if (!reason.isEmpty()) {
    QFile::remove(partial);
    throw PictureError("Cannot write the picture", path, reason);
  }
}

}  // namespace

QImage LoadPicture(const QString& path) {
  QImage picture;
  LoadPictureInto(path, picture);
  return picture;
}

void LoadPictureInto(const QString& path, QImage& picture) {
  // Qt's reader marks pictures named "...@2x" to "...@9x" as drawn for denser screens;
  // those (any name with an "@"), and every file that is not a plain JPEG, are read by Qt.
  QFile file(path);
  if (!QFileInfo(path).fileName().contains(QLatin1Char('@')) && file.open(QIODevice::ReadOnly) &&
      file.peek(3) == QByteArrayLiteral("\xFF\xD8\xFF") && ReadPlainJpeg(file.readAll(), picture))
    return;
  file.close();
  QImageReader reader(path);
  reader.setAutoTransform(true);
  if (!reader.read(&picture)) {
    picture = QImage();
    throw PictureError("Cannot read the picture", path, reader.errorString());
  }
  if (picture.width() < 1 || picture.height() < 1) {
    picture = QImage();
    throw PictureError("Cannot read the picture", path, QStringLiteral("it has no pixels"));
  }
}

QImage FlattenOnWhite(const QImage& picture) {
  if (!picture.hasAlphaChannel()) return picture;
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.setDotsPerMeterX(picture.dotsPerMeterX());
  flat.setDotsPerMeterY(picture.dotsPerMeterY());
  flat.fill(Qt::white);
  QPainter painter(&flat);
  painter.drawImage(0, 0, picture);
  painter.end();
  return flat;
}

void SavePicture(const QImage& picture, const QString& path, int quality, PictureFile kind) {
  if (picture.isNull()) throw PictureError("Cannot write the picture", path, QStringLiteral("there is no picture"));
  const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1();
  if (!QImageWriter::supportedImageFormats().contains(format))
    throw PictureError("Cannot write the picture", path, QStringLiteral("unknown picture format"));
  QImageWriter writer;
  writer.setFormat(format);
  writer.setQuality(quality);
  const QImage out = KeepsTransparency(format) ? picture : FlattenOnWhite(picture);
  if (kind == PictureFile::Scratch) {
    WriteRenamed(writer, out, path);
    return;
  }
  if (kind == PictureFile::Remade) {
    WriteInPlace(writer, out, path);
    return;
  }
  // Written beside the target and renamed over it, so a failed write leaves the old file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) throw PictureError("Cannot write the picture", path, file.errorString());
  const QString reason = WritePicture(writer, out, file);
  if (!reason.isEmpty()) throw PictureError("Cannot write the picture", path, reason);
  if (!file.commit()) throw PictureError("Cannot write the picture", path, file.errorString());
}

}  // namespace lc
