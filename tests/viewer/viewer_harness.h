#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

class QWebEngineView;
class QWebChannel;
class ConsolePage;

// Stands in for the programs' movie control on its web channel, where the control's host
// script (leafcastHost) reports to it.
class ViewerHost : public QObject {
  Q_OBJECT
 public:
  QStringList commands;  // "command:argument"
  QList<bool> playingStates;

  Q_INVOKABLE void fscommand(const QString& command, const QString& args) { commands << command + ":" + args; }
  Q_INVOKABLE void setPlaying(bool playing) { playingStates << playing; }
};

// A web view running the viewer headless, with script results and errors at hand.
class ViewerHarness {
 public:
  // `soundNeedsGesture`: sound plays only after the reader touched the page, as in browsers.
  explicit ViewerHarness(QSize size = QSize(1100, 720), bool soundNeedsGesture = false);
  ~ViewerHarness();

  // As the programs' movie control loads a viewer script: its host page beside the
  // script and its host script in the page, reporting to `host()`.
  bool LoadHosted(const QString& folder, const QString& script);
  // As a browser opens a page: no host object.
  bool LoadUrl(const QUrl& url);
  // Makes script reads of local files fail, as browsers do for a page opened from disk.
  void RefuseLocalFileReads();
  // Makes the page see the system's reduced-motion setting switched on.
  void PreferReducedMotion();
  // Clicks the element matched by `selector` with a real mouse event (a user gesture).
  void Click(const QString& selector);
  // Real mouse input at a point of the page (CSS pixels): a click, or a press, a move in
  // `steps` steps and a release. Each returns once the page has seen the release, so its
  // handlers of the input have run.
  void ClickAt(QPoint at);
  void Drag(QPoint from, QPoint to, int steps = 12);
  // A key pressed and released on the view as the reader's are; returns once the page has
  // seen the release.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Releases of a key, a button or a finger (or a finger the engine took for a gesture of
  // its own) the page has seen so far; for input a test sends itself, to wait until the page
  // has seen it too.
  int ReleasesSeen();
  bool WaitForReleases(int count);

  QVariant Eval(const QString& script);
  bool WaitFor(const QString& condition, int timeoutMs = 10000);
  // Returns once the page has drawn a few frames of what it holds now, and sent them to
  // the view.
  void WaitForFrames();
  // A wait of the given length, for input that takes its time as a hand's does.
  void Wait(int milliseconds);
  QStringList Errors() const;
  QImage Grab();
  ViewerHost& host() { return host_; }
  QWebEngineView& view() { return *view_; }

 private:
  bool WaitForLoad();
  QWidget* MouseTarget();
  // In the world of the harness's own scripts beside the page's, which no script of the
  // page sees.
  QVariant EvalOwn(const QString& script);
  bool WaitForOwn(const QString& condition);

  ViewerHost host_;
  std::unique_ptr<QWebEngineView> view_;
  ConsolePage* page_ = nullptr;     // owned by view_
  QWebChannel* channel_ = nullptr;  // owned by page_
  bool loaded_ = false;
  bool loadOk_ = false;
};

// Where screenshots go: LEAFCAST_SCREENSHOT_DIR when set, else nowhere.
void SaveScreenshot(const QImage& image, const QString& name);
// Whether screenshots are asked for: a picture of a moment that nothing else tests is taken
// only then.
bool ScreenshotsAsked();
