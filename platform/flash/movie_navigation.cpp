#include "platform/flash/movie_navigation.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
         scheme == QLatin1String("mailto");
}

// What the desktop would run, install or show as a page with scripts, rather than open as
// a document. Judged by the name (as the desktop reads it: trailing blanks and dots do not
// count) and by the content, whichever says so.
bool IsProgramOrPage(const QString& path) {
  static const char* const kRefused[] = {
      "application/x-desktop",        "application/x-executable",
      "application/x-pie-executable", "application/x-sharedlib",
      "application/x-shellscript",    "application/x-java-archive",
      "application/x-java-jnlp-file", "application/vnd.debian.binary-package",
      "application/x-rpm",            "application/x-ms-dos-executable",
      "application/x-msdownload",     "application/x-msi",
      "application/x-ms-shortcut",    "application/x-perl",
      "text/x-python",                "application/javascript",
      "text/html",                    "application/xhtml+xml",
      "image/svg+xml",                "application/x-flatpak",
      "application/vnd.appimage",     "application/x-iso9660-appimage",
  };
  const QMimeDatabase types;
  QString name = QFileInfo(path).fileName();
  while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char('.')))
    name.chop(1);
  QList<QMimeType> found = types.mimeTypesForFileName(name);
  found << types.mimeTypeForFile(path, QMimeDatabase::MatchContent);
  for (const QMimeType& type : found)
    for (const char* refused : kRefused)
      if (type.inherits(QLatin1String(refused)))
        return true;
  return false;
}

// A document the desktop may open: an existing plain file that nobody would run.
bool IsOpenableDocument(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.isSymLink() || info.isExecutable())
    return false;
  return !IsProgramOrPage(path);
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
                                        bool userFollowedLink, const QSet<QString>& listedFiles) {
  if (IsWebAddress(url))
    return userFollowedLink ? MovieNavigation::OpenOutside : MovieNavigation::Refuse;

  if (url.isLocalFile()) {
    const QString file = url.toLocalFile();
    const QString inside = PathInsideFolder(file, movieFolder);
    if (inside.isEmpty())
      return MovieNavigation::Refuse;
    if (!userFollowedLink)
      return MovieNavigation::Allow;
    return listedFiles.contains(inside) && IsOpenableDocument(QDir::cleanPath(file))
               ? MovieNavigation::OpenOutside
               : MovieNavigation::Refuse;
  }

  // Frames the page builds for itself.
  if (url.scheme() == QLatin1String("about") &&
      (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc")))
    return MovieNavigation::Allow;
  return MovieNavigation::Refuse;
}

QUrl OutgoingAddress(const QUrl& url) {
  if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0)
    return url;
  // One address of plain characters: nothing a mail program would read as a second
  // address or as fields of its own.
  static const QRegularExpression kPlainAddress(
      QStringLiteral("^[^\\s@?&,;:<>\"'%/\\\\()\\[\\]]+@[^\\s@?&,;:<>\"'%/\\\\()\\[\\]]+$"));
  const QString address = url.path(QUrl::FullyDecoded);
  if (!kPlainAddress.match(address).hasMatch())
    return {};
  QUrl bare;
  bare.setScheme(QStringLiteral("mailto"));
  bare.setPath(address);
  const QUrlQuery fields(url);
  for (const auto& [name, value] : fields.queryItems(QUrl::FullyDecoded))
    if (name.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0) {
      bare.setQuery(QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(value)));
      break;
    }
  return bare;
}
