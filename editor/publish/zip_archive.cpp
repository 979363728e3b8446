#include "editor/publish/zip_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <stdexcept>
#include <zip.h>

namespace {

// Compression level of the book archives: deflate at the usual middle setting.
constexpr zip_uint32_t kDeflateLevel = 6;

struct ZipDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

[[noreturn]] void Fail(const QString& message) { throw std::runtime_error(message.toStdString()); }

QString OpenErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  const QString text = QString::fromUtf8(zip_error_strerror(&error));
  zip_error_fini(&error);
  return text;
}

QString EntryName(const QDir& root, const QString& file) {
  const QString name = root.relativeFilePath(file);
  if (name.isEmpty() || name.startsWith(QLatin1String("../")) || name == QLatin1String("..") ||
      QDir::isAbsolutePath(name)) {
    Fail(QStringLiteral("\"%1\" does not lie inside \"%2\".").arg(file, root.path()));
  }
  return name;
}

}  // namespace

void WriteZipArchive(const QString& rootDir, const QStringList& files, const QString& archivePath,
                     const QString& password) {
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
      if (source) zip_source_free(source);
      Fail(QStringLiteral("Cannot add \"%1\": %2").arg(file, QString::fromUtf8(zip_strerror(archive.get()))));
    }
    const auto entry = static_cast<zip_uint64_t>(index);
    if (zip_set_file_compression(archive.get(), entry, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
        (!secret.isEmpty() && zip_file_set_encryption(archive.get(), entry, ZIP_EM_AES_256, secret.constData()) != 0)) {
      Fail(QStringLiteral("Cannot add \"%1\": %2").arg(file, QString::fromUtf8(zip_strerror(archive.get()))));
    }
  }

  // The files are read, compressed and written only now.
  if (zip_close(archive.get()) != 0) {
    Fail(QStringLiteral("Cannot write \"%1\": %2").arg(archivePath, QString::fromUtf8(zip_strerror(archive.get()))));
  }
  archive.release();
}
