#pragma once

#include <QWebEnginePage>

#include <functional>

// The page of a movie: it stays in the movie's folder and never opens windows of its own.
// Nothing the page does by itself reaches the desktop: its navigations out of the folder
// are dropped, whatever started them, and only FollowUserLink, called for a real click or
// key of the user on a link, hands an address to the desktop.
class MoviePage : public QWebEnginePage {
  Q_OBJECT
public:
  using LinkOpener = std::function<void(const QUrl&)>;

  MoviePage(QWebEngineProfile* profile, QObject* parent = nullptr);

  // The next main-frame load of inline content is our own host page.
  void ExpectHostPage(const QString& movieFolder);
  void SetMovieFolder(const QString& movieFolder) { FMovieFolder = movieFolder; }
  void SetLinkOpener(LinkOpener opener) { FOpener = std::move(opener); }

  // The user clicked, or chose with a key, the link to `url`: the desktop opens it when it
  // is a web or mail address or an attachment the book lists.
  void FollowUserLink(const QUrl& url);

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

private:
  QString FMovieFolder;
  bool FHostPageExpected = false;
  LinkOpener FOpener;
};
