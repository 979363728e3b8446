#pragma once

#include <QWebEnginePage>

#include <functional>

// The page of a movie: it stays in the movie's folder, hands links the user follows to
// the desktop and never opens windows of its own.
class MoviePage : public QWebEnginePage {
  Q_OBJECT
public:
  using LinkOpener = std::function<void(const QUrl&)>;

  MoviePage(QWebEngineProfile* profile, QObject* parent = nullptr);

  // The next main-frame load of inline content is our own host page.
  void ExpectHostPage(const QString& movieFolder);
  void SetMovieFolder(const QString& movieFolder) { FMovieFolder = movieFolder; }
  void SetLinkOpener(LinkOpener opener) { FOpener = std::move(opener); }

protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                int line, const QString& source) override;

private:
  void Follow(const QUrl& url, bool userFollowedLink);

  QString FMovieFolder;
  bool FHostPageExpected = false;
  LinkOpener FOpener;
};
