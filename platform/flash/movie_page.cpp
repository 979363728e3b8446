#include "platform/flash/movie_page.h"

#include "platform/flash/movie_navigation.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QWebEngineNewWindowRequest>

namespace {
Q_LOGGING_CATEGORY(lcMovie, "leafcast.movie")
}

MoviePage::MoviePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), FOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  // A movie asking for a new window (a link with a target, window.open) gets none: a
  // link the user followed opens outside, anything else is dropped.
  connect(this, &QWebEnginePage::newWindowRequested, this,
          [this](QWebEngineNewWindowRequest& request) {
            if (ClassifyMovieNavigation(request.requestedUrl(), FMovieFolder,
                                        request.isUserInitiated()) == MovieNavigation::OpenOutside)
              FOpener(request.requestedUrl());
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
  const bool userLink = type == NavigationTypeLinkClicked;
  switch (ClassifyMovieNavigation(url, FMovieFolder, userLink)) {
  case MovieNavigation::Allow:
    return true;
  case MovieNavigation::OpenOutside:
    FOpener(url);
    return false;
  case MovieNavigation::Refuse:
    qCInfo(lcMovie) << "refused to leave the movie for" << url.toString();
    return false;
  }
  return false;
}

void MoviePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                         const QString& message, int line, const QString& source) {
  if (level == ErrorMessageLevel)
    qCWarning(lcMovie).noquote() << source << line << message;
  else
    qCDebug(lcMovie).noquote() << source << line << message;
}
