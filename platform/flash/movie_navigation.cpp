#include "platform/flash/movie_navigation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrlQuery>

#include <algorithm>

namespace {

bool IsWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool IsMailAddress(const QUrl& url) { return url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0; }

// Documents, pictures, sounds and films: what the desktop's programs show or play. Only these
// exact types; the types they are made of (ZIP for office files, plain text for a table of
// values) count only as what a name of one of these types holds.
constexpr const char* kDocumentTypes[] = {
    "application/pdf",
    "text/plain",
    "text/csv",
    "application/rtf",
    "application/epub+zip",
    "image/vnd.djvu",
    "application/vnd.oasis.opendocument.text",
    "application/vnd.oasis.opendocument.spreadsheet",
    "application/vnd.oasis.opendocument.presentation",
    "application/vnd.oasis.opendocument.graphics",
    "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
    "application/vnd.openxmlformats-officedocument.presentationml.presentation",
    "application/vnd.openxmlformats-officedocument.presentationml.slideshow",
    "application/msword",
    "application/vnd.ms-excel",
    "application/vnd.ms-powerpoint",
    "image/png",
    "image/jpeg",
    "image/gif",
    "image/bmp",
    "image/tiff",
    "image/webp",
    "audio/mpeg",
    "audio/ogg",
    "audio/x-vorbis+ogg",
    "audio/x-opus+ogg",
    "audio/x-wav",
    "audio/flac",
    "audio/aac",
    "audio/mp4",
    "video/mp4",
    "video/webm",
    "video/ogg",
    "video/mpeg",
    "video/quicktime",
    "video/x-msvideo",
    "video/x-matroska",
};

// The same web address, however either spells its escapes, its host's letters or its
// default port; a fragment never leaves the machine and does not count.
bool SameWebAddress(const QUrl& a, const QUrl& b) {
  auto path = [](const QUrl& url) {
    const QString decoded = url.path(QUrl::FullyDecoded);
    return decoded.isEmpty() ? QStringLiteral("/") : decoded;
  };
  auto port = [](const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
  };
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host(QUrl::EncodeUnicode).compare(b.host(QUrl::EncodeUnicode), Qt::CaseInsensitive) == 0 &&
         port(a) == port(b) && a.userName(QUrl::FullyDecoded) == b.userName(QUrl::FullyDecoded) &&
         a.password(QUrl::FullyDecoded) == b.password(QUrl::FullyDecoded) && path(a) == path(b) &&
         a.query(QUrl::FullyDecoded) == b.query(QUrl::FullyDecoded);
}

bool IsDocumentType(const QMimeType& type) {
  for (const char* name : kDocumentTypes)
    if (type.name() == QLatin1String(name)) return true;
  return false;
}

bool StartsWithShebang(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) && file.read(2) == "#!";
}

}  // namespace

bool IsOpenableDocument(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isFile() || info.isSymLink() || info.isExecutable()) return false;
  // Any "#!" line makes a script, whatever it claims to be: it may be run as one.
  if (StartsWithShebang(path)) return false;
  const QMimeDatabase types;
  const QMimeType byContent = types.mimeTypeForFile(path, QMimeDatabase::MatchContent);
  // The type by name as the desktop reads it: trailing blanks and dots do not count.
  QString name = info.fileName();
  while (!name.isEmpty() && (name.back().isSpace() || name.back() == QLatin1Char('.'))) name.chop(1);
  const QMimeType byName = types.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
  if (byName.isDefault()) return IsDocumentType(byContent);
  if (!IsDocumentType(byName)) return false;
  // The content is such a document, or no more than what one of its kind is made of, or
  // nothing at all.
  return IsDocumentType(byContent) || byName.inherits(byContent.name()) ||
         byContent.name() == QLatin1String("application/x-zerosize");
}

QString PathInsideFolder(const QString& file, const QString& movieFolder) {
  if (file.isEmpty() || movieFolder.isEmpty()) return {};
  const QString folder = QDir::cleanPath(movieFolder);
  const QString path = QDir::cleanPath(file);
  if (!path.startsWith(folder + QLatin1Char('/'))) return {};
  return path.mid(folder.size() + 1);
}

MovieNavigation ClassifyMovieNavigation(const QUrl& url, const QString& movieFolder, bool userFollowedLink,
                                        const BookLinks& listed) {
  if (IsWebAddress(url)) {
    const bool isListed = std::any_of(listed.WebAddresses.begin(), listed.WebAddresses.end(),
                                      [&](const QUrl& address) { return SameWebAddress(url, address); });
    return userFollowedLink && isListed ? MovieNavigation::OpenOutside : MovieNavigation::Refuse;
  }
  if (IsMailAddress(url)) {
    const QUrl outgoing = OutgoingAddress(url);
    const bool isListed = !outgoing.isEmpty() && listed.MailAddresses.contains(outgoing.path().toLower());
    return userFollowedLink && isListed ? MovieNavigation::OpenOutside : MovieNavigation::Refuse;
  }

  if (url.isLocalFile()) {
    const QString file = url.toLocalFile();
    const QString inside = PathInsideFolder(file, movieFolder);
    if (inside.isEmpty()) return MovieNavigation::Refuse;
    if (!userFollowedLink) return MovieNavigation::Allow;
    return listed.Files.contains(inside) && IsOpenableDocument(QDir::cleanPath(file)) ? MovieNavigation::OpenOutside
                                                                                      : MovieNavigation::Refuse;
  }

  // Frames the page builds for itself.
  if (url.scheme() == QLatin1String("about") &&
      (url.path() == QLatin1String("blank") || url.path() == QLatin1String("srcdoc")))
    return MovieNavigation::Allow;
  return MovieNavigation::Refuse;
}

QUrl OutgoingAddress(const QUrl& url) {
  if (url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) != 0) return url;
  // One address of plain characters: nothing a mail program would read as a second
  // address or as fields of its own.
  static const QRegularExpression kPlainAddress(
      QStringLiteral("^[^\\s@?&,;:<>\"'%/\\\\()\\[\\]]+@[^\\s@?&,;:<>\"'%/\\\\()\\[\\]]+$"));
  const QString address = url.path(QUrl::FullyDecoded);
  if (!kPlainAddress.match(address).hasMatch()) return {};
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
