/*
 * Filters every request the web engine makes. Any scheme outside the local list is blocked. A
 * local file passes only when it lies inside the movie folder, which SetMovieFolder stores under
 * FLock and interceptRequest copies out under it.
 */
#include "platform/flash/remote_request_blocker.h"

#include "platform/flash/movie_navigation.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QUrl>

bool RemoteRequestBlocker::IsLocalScheme(const QString& scheme) {
  static const char* const kLocal[] = {"file", "qrc", "data", "blob", "about"};
  for (const char* local : kLocal)
    if (scheme.compare(QLatin1String(local), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool RemoteRequestBlocker::IsFileInsideFolder(const QString& file, const QString& folder) {
  if (PathInsideFolder(file, folder).isEmpty()) return false;
  const QFileInfo info(file);
  // A missing file has no canonical path, so the path check above decides alone.
  if (!info.exists() && !info.isSymLink()) return true;
  const QString realFolder = QFileInfo(folder).canonicalFilePath();
  const QString realFile = info.canonicalFilePath();
  // Canonical paths resolve links, so a link inside the folder that points outside is refused, as
  // is either path failing to resolve.
  return !realFolder.isEmpty() && !realFile.isEmpty() && !PathInsideFolder(realFile, realFolder).isEmpty();
}

void RemoteRequestBlocker::SetMovieFolder(const QString& folder) {
  const QMutexLocker lock(&FLock);
  FMovieFolder = folder;
}

void RemoteRequestBlocker::interceptRequest(QWebEngineUrlRequestInfo& info) {
  const QUrl url = info.requestUrl();
  if (!IsLocalScheme(url.scheme())) {
    info.block(true);
    return;
  }
  if (url.isLocalFile()) {
    QString folder;
    {
      const QMutexLocker lock(&FLock);
      folder = FMovieFolder;
    }
    // The other local schemes (qrc, data, blob, about) pass without a folder check.
    if (!IsFileInsideFolder(url.toLocalFile(), folder)) info.block(true);
  }
}
