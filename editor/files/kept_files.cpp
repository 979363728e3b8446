#include "editor/files/kept_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

KeptFiles::KeptFiles(const QStringList& files, const QString& holder)
    : FHolding(QDir(holder).filePath(QStringLiteral("kept-XXXXXX"))) {
  if (!FHolding.isValid()) return;
  for (const QString& file : files) {
    if (!QFileInfo(file).isFile()) continue;
    // Numbered, because two files of different folders may share a name.
    const QString held = FHolding.filePath(QString::number(FFiles.size()));
    if (QFile::rename(file, held)) FFiles.push_back({file, held});
  }
}

KeptFiles::~KeptFiles() {
  for (const Kept& file : FFiles) {
    QDir().mkpath(QFileInfo(file.Original).absolutePath());
    // A file made meanwhile under the same name is newer; the kept one gives way.
    if (!QFileInfo::exists(file.Original)) QFile::rename(file.Held, file.Original);
  }
}
