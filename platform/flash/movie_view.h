#pragma once

#include "platform/flash/renderer_memory_watch.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class MovieBridge;
class QLabel;
class MoviePage;
class QWebChannel;
class QWebEngineProfile;
class QWebEngineView;
class RemoteRequestBlocker;

// Plays a movie of our HTML5 viewer in a window: the viewer's script file (a page that
// hosts it is made on the fly) or an HTML page. The movie reads the files of its own
// folder; it cannot reach the network or leave its folder, and links the user follows
// open in the desktop's browser. The movie talks to us through the functions that
// movie_host.js gives it.
//
// With no movie, or a movie file that does not exist, the control is an empty area.
class MovieView : public QWidget {
  Q_OBJECT
 public:
  explicit MovieView(QWidget* parent = nullptr);
  ~MovieView() override;

  // Loads the movie; any request still waiting for the previous one is dropped.
  void SetMovie(const QString& path);
  QString Movie() const { return FMovie; }
  // A movie is shown (its file existed when it was set).
  bool HasMovie() const;

  // Runs the movie's "play" callback (once the movie is loaded).
  void Play();
  // What the movie last reported; false until it says otherwise.
  bool IsPlaying() const { return FPlaying; }

  // Calls a function of the movie with an invoke request such as
  //   <invoke name="reload" returntype="xml"><arguments><string>x</string></arguments></invoke>
  // `done` gets the function's result as XML ("<string>...</string>", "<undefined/>"),
  // or an empty text when the movie went away before answering.
  void CallFunction(const QString& request, std::function<void(const QString&)> done = {});

  // Where links the user follows go; the desktop's handler by default. Only a real click
  // or Enter of the user on a link of the movie reaches it, never the movie's own script.
  void SetLinkOpener(std::function<void(const QUrl&)> opener);

  // The most memory the movie's page may take (RendererMemoryWatch::kDefaultLimit unless
  // set); past it the page is stopped and the control says so.
  void SetMemoryLimit(qint64 bytes);

 signals:
  void FSCommand(const QString& command, const QString& args);
  void MovieLoaded(bool ok);
  void PlayingChanged(bool playing);
  // The movie's page ended before its time (it passed its memory limit, or failed); the
  // control shows `message` in its place.
  void MovieStopped(const QString& message);

 private:
  struct PendingCall {
    QString Script;
    std::function<void(const QString&)> Done;
  };

  void EnsureEngine();
  void DropEngine();
  void Run(const QString& script, std::function<void(const QString&)> done);
  void OnLoadFinished(bool ok);
  void DropPending();
  void OnPageEnded(bool passedMemoryLimit);
  void ShowStopNotice(const QString& message);

  QString FMovie;
  bool FPlaying = false;
  enum class LoadState { None, Loading, Loaded, Failed };
  LoadState FLoadState = LoadState::None;
  std::vector<PendingCall> FPending;
  std::function<void(const QUrl&)> FOpener;
  RendererMemoryWatch* FMemoryWatch;
  bool FPassedMemoryLimit = false;
  QLabel* FStopNotice;

  // Destroyed in reverse order: view, page, channel, profile, blocker.
  std::unique_ptr<RemoteRequestBlocker> FBlocker;
  std::unique_ptr<QWebEngineProfile> FProfile;
  std::unique_ptr<MovieBridge> FBridge;
  std::unique_ptr<QWebChannel> FChannel;
  std::unique_ptr<MoviePage> FPage;
  std::unique_ptr<QWebEngineView> FView;
};

// The page that hosts a script movie: an empty body that runs the script.
QString MovieHostPage(const QString& scriptFileName);
