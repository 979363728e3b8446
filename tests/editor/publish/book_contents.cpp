/*
 * Lists what a published book contains as sets of names, so tests can compare outputs without
 * caring about order. The names come from the files found recursively below a folder, from a
 * folder's direct entries, or from the entries of a ZIP archive held in memory.
 */
#include "book_contents.h"

#include <zip.h>
#include <QDir>
#include <QDirIterator>

Names FilesBelow(const QString& folder) {
  Names names;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) names.insert(QDir(folder).relativeFilePath(it.next()));
  return names;
}

Names Entries(const QString& folder) {
  const QStringList list = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  return Names(list.begin(), list.end());
}

Names ArchiveNames(const QByteArray& archive) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(archive.constData(), archive.size(), 0, &error);
  zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
  Names names;
  // An unreadable archive yields an empty set; the source is freed here because libzip leaves it
  // with the caller when opening fails, while zip_discard below frees it with the archive.
  if (!zip) {
    if (source) zip_source_free(source);
    return names;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i)
    names.insert(QString::fromUtf8(zip_get_name(zip, i, 0)));
  zip_discard(zip);
  return names;
}
