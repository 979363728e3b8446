#pragma once

#include <QHash>
#include <QWebEnginePage>

#include <functional>

// The page of a movie: it stays in the movie's folder, never opens windows of its own and
// never holds its host. Nothing the page does by itself reaches the desktop: its
// navigations out of the folder are dropped, whatever started them. When the engine follows
// a link out of the folder, the desktop opens it only if the host script of the user's
// links (user_links.js) confirms that it is the link the user chose with that click or key,
// and the book lists it (FollowUserLink). Dialogs and file choosers the page asks for are
// refused and logged.
class MoviePage : public QWebEnginePage {
  Q_OBJECT
 public:
  using LinkOpener = std::function<void(const QUrl&)>;

  MoviePage(QWebEngineProfile* profile, QObject* parent = nullptr);

  // The next main-frame load of inline content is our own host page.
  void ExpectHostPage(const QString& movieFolder);
  void SetMovieFolder(const QString& movieFolder) { FMovieFolder = movieFolder; }
  void SetLinkOpener(LinkOpener opener) { FOpener = std::move(opener); }

  // The user chose the link to `url`: the desktop opens it when the book lists it, as a web
  // or mail address or as an attached document.
  void FollowUserLink(const QUrl& url);

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override;
  void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
  bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message, const QString& defaultValue,
                        QString* result) override;
  QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                          const QStringList& acceptedMimeTypes) override;

 private:
  // Asks the page's script of the user's links whether `url` is the user's choice; opens it
  // if so (at most once for one click or key).
  void FollowIfTheUsersChoice(const QUrl& url);
  void NoteRefused(const char* what, const QString& detail);

  QString FMovieFolder;
  bool FHostPageExpected = false;
  LinkOpener FOpener;
  QHash<QString, qint64> FRefused;  // requests refused, by kind
};
