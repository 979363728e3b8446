#include "platform/flash/movie_navigation.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

// A document the desktop may open: an existing plain file that nobody would run.
bool IsOpenableDocument(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.isSymLink() || info.isExecutable())
    return false;
  return !path.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive);
}

} // namespace

QString PathInsideFolder(const QString& file, const QString& movieFolder) {
  if (file.isEmpty() || movieFolder.isEmpty())
    return {};
  const QString folder = QDir::cleanPath(movieFolder);
  const QString path = QDir::cleanPath(file);
  if (!path.startsWith(folder + QLatin1Char('/')))
    return {};
  return path.mid(folder.size() + 1);
}

MovieNavigation ClassifyMovieNavigation(const QUrl& url, const QString& movieFolder,
                                        bool userFollowedLink) {
  if (IsWebAddress(url))
    return userFollowedLink ? MovieNavigation::OpenOutside : MovieNavigation::Refuse;

  if (url.isLocalFile()) {
    const QString file = url.toLocalFile();
    if (PathInsideFolder(file, movieFolder).isEmpty())
      return MovieNavigation::Refuse;
    if (!userFollowedLink)
      return MovieNavigation::Allow;
    return IsOpenableDocument(QDir::cleanPath(file)) ? MovieNavigation::OpenOutside
                                                     : MovieNavigation::Refuse;
  }

  // Frames the page builds for itself.
  if (url.scheme() == QLatin1String("about") &&
      (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc")))
    return MovieNavigation::Allow;
  return MovieNavigation::Refuse;
}
