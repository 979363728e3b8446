#include "platform/flash/movie_page.h"

#include "platform/flash/js_string.h"
#include "platform/flash/listed_links.h"
#include "platform/flash/movie_log.h"
#include "platform/flash/movie_navigation.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>

Q_LOGGING_CATEGORY(lcMovie, "leafcast.movie")

namespace {

// The engine asks this of the page's beforeunload handler; the movie's page never keeps us.
QString UnloadQuestion() {
  return QCoreApplication::translate(
      "QWebEnginePage", "Are you sure you want to leave this page? Changes that you made may not be saved.");
}
}  // namespace

MoviePage::MoviePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), FOpener([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
  // A movie asking for a new window gets none. A link of the book that opens in a window
  // of its own (its target) comes here when the user follows it: it opens in the desktop,
  // once the user's choice is confirmed. The engine counts a script's call shortly after
  // any click as the user's, so that alone decides nothing.
  connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
    const QUrl url = request.requestedUrl();
    if (request.isUserInitiated() &&
        ClassifyMovieNavigation(url, FMovieFolder, true, ListedLinks(FMovieFolder)) == MovieNavigation::OpenOutside) {
      FollowIfTheUsersChoice(url);
      return;
    }
    NoteRefused("a new window", url.toString());
  });
  connect(this, &QWebEnginePage::fileSystemAccessRequested, this, [this](QWebEngineFileSystemAccessRequest request) {
    NoteRefused("access to the user's files", request.filePath().toString());
    request.reject();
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
  // A script's location change or click counts as a followed link here too: the script of
  // the user's links tells the user's own.
  const bool linkClicked = type == NavigationTypeLinkClicked;
  const BookLinks listed = linkClicked ? ListedLinks(FMovieFolder) : BookLinks();
  switch (ClassifyMovieNavigation(url, FMovieFolder, linkClicked, listed)) {
    case MovieNavigation::Allow:
      return true;
    case MovieNavigation::OpenOutside:
      FollowIfTheUsersChoice(url);
      return false;
    case MovieNavigation::Refuse:
      break;
  }
  qCInfo(lcMovie) << "refused to leave the movie for" << url.toString();
  return false;
}

void MoviePage::FollowIfTheUsersChoice(const QUrl& url) {
  // Asked once the engine's own handling of the click is over: the click has been seen by
  // then, and nothing of the page runs in between.
  const QPointer<MoviePage> page(this);
  QMetaObject::invokeMethod(
      this,
      [page, url] {
        if (!page) return;
        page->runJavaScript(QStringLiteral("window.leafcastUserLinks ? leafcastUserLinks.take(%1) : false")
                                .arg(JsString(url.toString(QUrl::FullyEncoded))),
                            QWebEngineScript::ApplicationWorld, [page, url](const QVariant& taken) {
                              // No answer at all: the page is going away.
                              if (!page || !taken.isValid()) return;
                              if (taken.toBool())
                                page->FollowUserLink(url);
                              else
                                page->NoteRefused("to open what the user did not choose", url.toString());
                            });
      },
      Qt::QueuedConnection);
}

void MoviePage::FollowUserLink(const QUrl& url) {
  const QUrl outgoing = OutgoingAddress(url);
  if (outgoing.isEmpty() ||
      ClassifyMovieNavigation(url, FMovieFolder, true, ListedLinks(FMovieFolder)) != MovieNavigation::OpenOutside) {
    NoteRefused("to open what the book does not list", url.toString());
    return;
  }
  FOpener(outgoing);
}

void MoviePage::NoteRefused(const char* what, const QString& detail) {
  // A page asking in a loop is told of at the 1st, 10th, 100th... request of a kind.
  qint64 count = ++FRefused[QLatin1String(what)];
  while (count % 10 == 0) count /= 10;
  if (count != 1) return;
  const qint64 total = FRefused.value(QLatin1String(what));
  qCInfo(lcMovie).noquote() << "refused" << what << detail
                            << (total > 1 ? QStringLiteral("(%1 times so far)").arg(total) : QString());
}

void MoviePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                         const QString& source) {
  if (level == ErrorMessageLevel)
    qCWarning(lcMovie).noquote() << source << line << message;
  else
    qCDebug(lcMovie).noquote() << source << line << message;
}

// The viewer asks nothing of the user; a dialog of the page would hold the window (and its
// close) for as long as the page keeps asking.
void MoviePage::javaScriptAlert(const QUrl&, const QString& message) { NoteRefused("an alert", message); }

bool MoviePage::javaScriptConfirm(const QUrl&, const QString& message) {
  if (message == UnloadQuestion()) {
    NoteRefused("to keep the movie from being left", QString());
    return true;
  }
  NoteRefused("a question", message);
  return false;
}

bool MoviePage::javaScriptPrompt(const QUrl&, const QString& message, const QString&, QString*) {
  NoteRefused("a prompt", message);
  return false;
}

QStringList MoviePage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) {
  NoteRefused("a file chooser", QString());
  return {};
}
