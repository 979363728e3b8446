/*
 * Packs a list of files into one ZIP archive with libzip. WriteZipArchive opens the target, then
 * checks each file, adds it as a file source under its relative name, and sets its method from
 * ZipEntryMethodFor and, when there is a password, AES encryption. Nothing is read or written
 * until zip_close. Any failure before that throws, and the owning handle then discards the
 * unfinished archive.
 */
#include "editor/publish/zip_archive.h"

#include <zip.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <array>
#include <memory>
#include <stdexcept>

namespace {

// Compression level of the book archives: deflate at the usual middle setting.
constexpr zip_uint32_t kDeflateLevel = 6;

// Content types whose data is compressed already, with every type derived from them.
constexpr std::array kCompressedTypes = {
    "image/jpeg",
    "image/png",
    "image/gif",
    "image/webp",
    "audio/mpeg",
    "audio/mp4",
    "audio/ogg",
    "audio/flac",
    "audio/aac",
    "audio/webm",
    "application/zip",
    "application/gzip",
    "application/x-7z-compressed",
    "application/x-xz",
    "application/x-bzip2",
    "application/zstd",
    "application/vnd.rar",
};

// Deleter for the owning handle: zip_discard drops an archive without writing it, so a throw
// anywhere before the close leaves no half-built file behind.
struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

// zip_open reports a failure only as a code, and there is no archive to ask zip_strerror of. The
// code is therefore turned into text through a zip_error_t, which is freed again afterwards.
QString OpenErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

// Rejects a file that is the root itself (an empty name) or lies outside the root. With root
// "/pub", "/pub/files/a.png" gives "files/a.png", but "/other/a.png" gives "../other/a.png" and
// fails.
QString EntryName(const QDir& root, const QString& file) {
  const QString name = root.relativeFilePath(file);
  if (name.isEmpty() || name.startsWith(QLatin1String("../")) || name == QLatin1String("..") ||
      QDir::isAbsolutePath(name)) {
    Fail(QStringLiteral("\"%1\" does not lie inside \"%2\".").arg(file, root.path()));
  }
  return name;
}

// The state pointer is WriteZipArchive's own progress function. It outlives zip_close, which is
// the call that reports progress.
void ReportProgress(zip_t*, double done, void* progress) {
  (*static_cast<const std::function<void(double)>*>(progress))(done);
}

}  // namespace

ZipEntryMethod ZipEntryMethodFor(const QString& file) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchContent);
  if (type.name().startsWith(QLatin1String("video/"))) return ZipEntryMethod::Store;
  for (const char* compressed : kCompressedTypes) {
    if (type.inherits(QLatin1String(compressed))) return ZipEntryMethod::Store;
  }
  return ZipEntryMethod::Deflate;
}

void WriteZipArchive(const QString& rootDir, const QStringList& files, const QString& archivePath,
                     const QString& password, const std::function<void(double done)>& progress) {
  const QDir root(rootDir);
  const QByteArray secret = password.toUtf8();
  int openError = 0;
  ZipHandle archive(zip_open(QFile::encodeName(archivePath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError));
  if (!archive) Fail(QStringLiteral("Cannot create \"%1\": %2").arg(archivePath, OpenErrorText(openError)));

  for (const QString& file : files) {
    const QString name = EntryName(root, file);
    if (!QFileInfo(file).isFile()) Fail(QStringLiteral("Cannot add \"%1\": the file does not exist.").arg(file));
    zip_source_t* source = zip_source_file(archive.get(), QFile::encodeName(file).constData(), 0, 0);
    const zip_int64_t index =
        source ? zip_file_add(archive.get(), name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // When zip_file_add fails, the source stays with the caller, so it is freed here. Once the
      // source has been added, the archive owns it.
      if (source) zip_source_free(source);
      Fail(QStringLiteral("Cannot add \"%1\": %2").arg(file, QString::fromUtf8(zip_strerror(archive.get()))));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    const bool store = ZipEntryMethodFor(file) == ZipEntryMethod::Store;
    // Stored entries get level 0. An empty password adds no encryption.
    if (zip_set_file_compression(archive.get(), entry, store ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                 store ? 0 : kDeflateLevel) != 0 ||
        (!secret.isEmpty() && zip_file_set_encryption(archive.get(), entry, ZIP_EM_AES_256, secret.constData()) != 0)) {
      Fail(QStringLiteral("Cannot add \"%1\": %2").arg(file, QString::fromUtf8(zip_strerror(archive.get()))));
    }
  }

  if (progress)
    zip_register_progress_callback_with_state(archive.get(), 0.01, ReportProgress, nullptr,
                                              const_cast<std::function<void(double)>*>(&progress));
  // The files are read, compressed and written only now.
  if (zip_close(archive.get()) != 0) {
    Fail(QStringLiteral("Cannot write \"%1\": %2").arg(archivePath, QString::fromUtf8(zip_strerror(archive.get()))));
  }
  // A successful zip_close has already freed the archive, so the handle must let go of it without
  // discarding it.
  archive.release();
}
