#include "editor/files/save_places.h"

#include "editor/book/project_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList ProjectParts() {
  return {lc::kProjectPicFolder, lc::kProjectMusicFolder, lc::kProjectLogoFolder, lc::kProjectAttachFolder};
}

// The path with its links resolved as far as it exists; the parts not made yet follow as
// they are named.
QString Resolved(const QString& path) {
  const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
  QString existing = clean;
  QString rest;
  for (;;) {
    const QString real = QFileInfo(existing).canonicalFilePath();
    if (!real.isEmpty()) {
      if (rest.isEmpty()) return real;
      return real.endsWith(QLatin1Char('/')) ? real + rest : real + QLatin1Char('/') + rest;
    }
    const qsizetype cut = existing.lastIndexOf(QLatin1Char('/'));
    if (cut <= 0) return clean;
    const QString name = existing.mid(cut + 1);
    rest = rest.isEmpty() ? name : name + QLatin1Char('/') + rest;
    existing = existing.left(cut);
  }
}

// Whether `path` is `folder` or lies inside it; both resolved.
bool Within(const QString& path, const QString& folder) {
  if (path == folder) return true;
  return path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// Whether `folder` lies in one of the parts of the open project that its saves replace.
bool InOpenProjectPart(const QString& folder, const TKeptPlaces& kept) {
  if (kept.ProjectFolder.isEmpty()) return false;
  for (const QString& part : ProjectParts())
    if (Within(folder, Resolved(kept.ProjectFolder + QLatin1Char('/') + part))) return true;
  return false;
}

}  // namespace

bool ProjectFolderRefused(const QString& projectFolder, const QString& xmlName, const TKeptPlaces& kept) {
  const QString folder = Resolved(projectFolder);
  if (!kept.WorkDir.isEmpty()) {
    const QString work = Resolved(kept.WorkDir);
    if (Within(folder, work) || Within(work, folder)) return true;
  }
  if (InOpenProjectPart(folder, kept)) return true;
  if (kept.ProjectFolder.isEmpty()) return false;
  const QString open = Resolved(kept.ProjectFolder);
  QStringList replaced = ProjectParts();
  replaced << xmlName;
  for (const QString& part : replaced)
    if (Within(open, folder + QLatin1Char('/') + part)) return true;
  return false;
}

bool SaveFolderRefused(const QString& saveFolder, const TKeptPlaces& kept) {
  const QString folder = Resolved(saveFolder);
  if (!kept.WorkDir.isEmpty() && Within(folder, Resolved(kept.WorkDir))) return true;
  return InOpenProjectPart(folder, kept);
}
