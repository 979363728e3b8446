#pragma once

#include <QMutex>
#include <QString>
#include <QWebEngineUrlRequestInterceptor>

// A movie shows local content only: every request that would leave the machine is
// stopped before it is sent, and so is every read of a local file outside the movie's own
// folder (a book's script must not read the user's files).
class RemoteRequestBlocker : public QWebEngineUrlRequestInterceptor {
  Q_OBJECT
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

  void interceptRequest(QWebEngineUrlRequestInfo& info) override;

  // The folder whose files the movie may read; empty: no local file at all.
  void SetMovieFolder(const QString& folder);

  static bool IsLocalScheme(const QString& scheme);
  // Whether the local file lies inside `folder`, also once links are resolved. A file
  // that does not exist is judged by its path alone: reading it fails anyway.
  static bool IsFileInsideFolder(const QString& file, const QString& folder);

 private:
  QMutex FLock;  // the engine may ask from a thread of its own
  QString FMovieFolder;
};
