#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class MovieBridge;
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

protected:
  // Sees the user's clicks and keys on the movie before the engine does.
  bool eventFilter(QObject* watched, QEvent* event) override;

signals:
  void FSCommand(const QString& command, const QString& args);
  void MovieLoaded(bool ok);
  void PlayingChanged(bool playing);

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
  // Asks the page, where its own script cannot interfere, which link lies under `point`
  // (or has the focus, without a point), and follows it.
  void FollowLinkAt(std::optional<QPointF> point);

  QString FMovie;
  qint64 FLastInput = -1;  // the time stamp of the last input taken, seen once
  bool FPlaying = false;
  enum class LoadState { None, Loading, Loaded, Failed };
  LoadState FLoadState = LoadState::None;
  std::vector<PendingCall> FPending;
  std::function<void(const QUrl&)> FOpener;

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
