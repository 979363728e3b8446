#include "platform/flash/movie_page.h"

#include "platform/flash/listed_attachments.h"
#include "platform/flash/movie_navigation.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>

namespace {
Q_LOGGING_CATEGORY(lcMovie, "leafcast.movie")
}

MoviePage::MoviePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), FOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  // A movie asking for a new window (a link with a target, window.open) gets none. The
  // engine counts a script's call shortly after any click as the user's, so a link the
  // user really clicked is opened from the click itself (FollowUserLink), not from here.
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [](QWebEngineNewWindowRequest& request) {
            qCInfo(lcMovie) << "dropped a new window for" << request.requestedUrl().toString();
          });
}

void MoviePage::ExpectHostPage(const QString& movieFolder) {
  FMovieFolder = movieFolder;
  FHostPageExpected = true;
}

bool MoviePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
  if (isMainFrame && FHostPageExpected && url.scheme() == QLatin1String("data")) {
    FHostPageExpected = false;
    return true;
  }
  // A script's location change or click counts as a followed link here too; the link the
  // user really followed is opened from the click itself (FollowUserLink).
  const bool userLink = type == NavigationTypeLinkClicked;
  const QSet<QString> listed =
      userLink && url.isLocalFile() ? ListedAttachments(FMovieFolder) : QSet<QString>();
  if (ClassifyMovieNavigation(url, FMovieFolder, userLink, listed) == MovieNavigation::Allow)
    return true;
  qCInfo(lcMovie) << "refused to leave the movie for" << url.toString();
  return false;
}

void MoviePage::FollowUserLink(const QUrl& url) {
  const QSet<QString> listed = url.isLocalFile() ? ListedAttachments(FMovieFolder) : QSet<QString>();
  const QUrl outgoing = OutgoingAddress(url);
  if (outgoing.isEmpty() ||
      ClassifyMovieNavigation(url, FMovieFolder, true, listed) != MovieNavigation::OpenOutside) {
    qCInfo(lcMovie) << "refused to open outside the movie" << url.toString();
    return;
  }
  FOpener(outgoing);
}

void MoviePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                         const QString& message, int line, const QString& source) {
  if (level == ErrorMessageLevel)
    qCWarning(lcMovie).noquote() << source << line << message;
  else
    qCDebug(lcMovie).noquote() << source << line << message;
}
