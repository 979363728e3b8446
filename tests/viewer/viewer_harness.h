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

  Q_INVOKABLE void fscommand(const QString &command, const QString &args) {
    commands << command + ":" + args;
  }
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
  bool LoadHosted(const QString &folder, const QString &script);
  // As a browser opens a page: no host object.
  bool LoadUrl(const QUrl &url);
  // Makes script reads of local files fail, as browsers do for a page opened from disk.
  void RefuseLocalFileReads();
  // Makes the page see the system's reduced-motion setting switched on.
  void PreferReducedMotion();
  // Clicks the element matched by `selector` with a real mouse event (a user gesture).
  void Click(const QString &selector);
  // Real mouse input at a point of the page (CSS pixels): a click, or a press, a move in
  // `steps` steps and a release.
  void ClickAt(QPoint at);
  void Drag(QPoint from, QPoint to, int steps = 12);

  QVariant Eval(const QString &script);
  bool WaitFor(const QString &condition, int timeoutMs = 10000);
  void Wait(int milliseconds);
  QStringList Errors() const;
  QImage Grab();
  ViewerHost &host() { return host_; }
  QWebEngineView &view() { return *view_; }

 private:
  bool WaitForLoad();
  QWidget *MouseTarget();

  ViewerHost host_;
  std::unique_ptr<QWebEngineView> view_;
  ConsolePage *page_ = nullptr;  // owned by view_
  QWebChannel *channel_ = nullptr;  // owned by page_
  bool loaded_ = false;
  bool loadOk_ = false;
};

// Where screenshots go: LEAFCAST_SCREENSHOT_DIR when set, else nowhere.
void SaveScreenshot(const QImage &image, const QString &name);
