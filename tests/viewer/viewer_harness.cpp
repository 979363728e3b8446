/*
 * Wraps a shown QWebEngineView whose page records console errors, and gives synchronous helpers
 * over the asynchronous web engine by spinning a local event loop until the page answers or a time
 * limit passes. LoadHosted registers host_ as leafcastBridge on a web channel and injects the
 * channel and host scripts before setting the host page; LoadUrl loads a plain address. Eval and
 * WaitFor run in the page's main world. EvalOwn and WaitForOwn use the application world, which
 * holds the release counter installed at construction, and the input helpers use that counter to
 * wait until the page has seen each release. Startup scripts apply to loads made after they are
 * inserted.
 */
#include "viewer_harness.h"

#include "platform/flash/movie_view.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>
#include <optional>

// Keeps only error-level console messages, each as "source:line: message", for the tests' final
// error check.
class ConsolePage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;
  QStringList errors;

 protected:
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                const QString& source) override {
    if (level == ErrorMessageLevel) errors << QString("%1:%2: %3").arg(source).arg(line).arg(message);
  }
};

namespace {

// Gives an empty string when the file cannot be opened, so an unreadable resource becomes an empty
// startup script.
QString ResourceText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Runs the source at document creation, before any script of the page, in the main world unless
// another world is given.
QWebEngineScript StartupScript(const QString& name, const QString& source,
                               quint32 world = QWebEngineScript::MainWorld) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(world);
  return script;
}

// Counts the releases of keys, buttons and fingers the page is given, before any handler of
// the page sees them; the page's own handlers of an event have run once the count shows it.
const char kReleaseCounter[] = R"(
  (function () {
    var seen = 0;
    ['pointerup', 'pointercancel', 'keyup'].forEach(function (name) {
      window.addEventListener(name, function () { ++seen; }, true);
    });
    window.leafcastReleasesSeen = function () { return seen; };
  })();)";

// How long a harness wait goes on at most.
constexpr int kHarnessWait = 10000;

}  // namespace

// page_ has view_ as its parent, so it is deleted with the view.
ViewerHarness::ViewerHarness(QSize size, bool soundNeedsGesture) {
  view_ = std::make_unique<QWebEngineView>();
  page_ = new ConsolePage(view_.get());
  view_->setPage(page_);
  // When soundNeedsGesture is false, audio may start without a click, which autoplaying narration
  // needs.
  page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, soundNeedsGesture);
  page_->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
  // Accepting every request lets the browser Fullscreen API work when no host handles full screen.
  QObject::connect(page_, &QWebEnginePage::fullScreenRequested,
                   [](QWebEngineFullScreenRequest request) { request.accept(); });
  // Sets the flags that WaitForLoad polls; ok is false for a failed load.
  QObject::connect(page_, &QWebEnginePage::loadFinished, [this](bool ok) {
    loaded_ = true;
    loadOk_ = ok;
  });
  // The counter lives in the application world, so the page's own scripts neither see it nor clash
  // with it.
  page_->scripts().insert(
      StartupScript("release-counter", QString::fromLatin1(kReleaseCounter), QWebEngineScript::ApplicationWorld));
  view_->resize(size);
  view_->show();
}

ViewerHarness::~ViewerHarness() = default;

// XMLHttpRequests for file: addresses are never sent; each one gets an error event on a later
// turn, as a refusing browser would give. This must be called before the load it should affect.
void ViewerHarness::RefuseLocalFileReads() {
  QWebEngineScript refuse;
  refuse.setName(QStringLiteral("refuse-local-reads"));
  refuse.setInjectionPoint(QWebEngineScript::DocumentCreation);
  refuse.setWorldId(QWebEngineScript::MainWorld);
  refuse.setSourceCode(QStringLiteral(R"(
    (function () {
      var open = XMLHttpRequest.prototype.open, send = XMLHttpRequest.prototype.send;
      XMLHttpRequest.prototype.open = function (method, url) {
        this.refused = new URL(url, location.href).protocol === 'file:';
        return open.apply(this, arguments);
      };
      XMLHttpRequest.prototype.send = function () {
        if (!this.refused) return send.apply(this, arguments);
        var request = this;
        setTimeout(function () { request.dispatchEvent(new ProgressEvent('error')); }, 0);
      };
    })();)"));
  page_->scripts().insert(refuse);
}

// Only a query for reduced motion is answered as matching; every other media query goes to the
// real matchMedia.
void ViewerHarness::PreferReducedMotion() {
  page_->scripts().insert(StartupScript("reduced-motion", QStringLiteral(R"(
    (function () {
      var query = window.matchMedia;
      window.matchMedia = function (text) {
        if (/prefers-reduced-motion:\s*reduce/.test(text)) {
          return { matches: true, media: text, addEventListener: function () {}, addListener: function () {} };
        }
        return query.call(window, text);
      };
    })();)")));
}

// Clicks the centre of the first matching element. If nothing matches, the script throws, the
// answer is not a pair, and no click is made.
void ViewerHarness::Click(const QString& selector) {
  const QVariantList box = Eval("(function(){var r=document.querySelector('" + selector +
                                "').getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                               .toList();
  if (box.size() != 2) return;
  ClickAt(QPoint(box[0].toInt(), box[1].toInt()));
}

// Waits up to 10 s in 25 ms steps, then falls back to the view itself if no child has appeared.
QWidget* ViewerHarness::MouseTarget() {
  // The web view takes mouse input through a child it makes once the page is drawn; on a
  // busy machine that can come after the page reports it is ready.
  for (int waited = 0; !view_->focusProxy() && waited < 10000; waited += 25) Wait(25);
  QWidget* target = view_->focusProxy() ? view_->focusProxy() : view_.get();
  view_->activateWindow();
  target->setFocus();
  return target;
}

// Reads the release count first, so the wait at the end knows the page's handlers have run for
// this release.
void ViewerHarness::ClickAt(QPoint at) {
  QWidget* target = MouseTarget();
  const int released = ReleasesSeen();
  QTest::mouseMove(target, at);
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, at);
  Wait(50);  // held as a hand holds a click
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, at);
  WaitForReleases(released + 1);
}

// Moves in equal steps from from to to; with from (0,0), to (100,0) and 4 steps the points are x =
// 25, 50, 75, 100.
void ViewerHarness::Drag(QPoint from, QPoint to, int steps) {
  QWidget* target = MouseTarget();
  const int released = ReleasesSeen();
  QTest::mouseMove(target, from);
  QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
  // At a hand's pace: the page-turn library reads a drag's speed.
  Wait(30);
  for (int i = 1; i <= steps; ++i) {
    const QPoint at = from + (to - from) * i / steps;
    // Sent directly with the left button held, so the page sees a drag rather than a hover.
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    Wait(30);
  }
  QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
  WaitForReleases(released + 1);
}

// Unlike the mouse helpers this does not wait for the input child, so the page must already be
// drawn.
void ViewerHarness::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QWidget* target = view_->focusProxy() ? view_->focusProxy() : view_.get();
  const int released = ReleasesSeen();
  QTest::keyClick(target, key, modifiers);
  WaitForReleases(released + 1);
}

int ViewerHarness::ReleasesSeen() { return EvalOwn("leafcastReleasesSeen()").toInt(); }

bool ViewerHarness::WaitForReleases(int count) {
  return WaitForOwn("leafcastReleasesSeen() >= " + QString::number(count));
}

// The channel is parented to page_. The trailing slash in the base address makes the page's
// relative paths resolve inside the folder.
bool ViewerHarness::LoadHosted(const QString& folder, const QString& script) {
  Q_INIT_RESOURCE(movie_host);
  channel_ = new QWebChannel(page_);
  channel_->registerObject(QStringLiteral("leafcastBridge"), &host_);
  page_->setWebChannel(channel_);
  page_->scripts().insert(StartupScript("qwebchannel", ResourceText(":/qtwebchannel/qwebchannel.js")));
  page_->scripts().insert(StartupScript("leafcast-host", ResourceText(":/leafcast/movie/movie_host.js")));
  // Cleared before loading so that a flag left from an earlier load is not taken as this one.
  loaded_ = false;
  page_->setHtml(MovieHostPage(script), QUrl::fromLocalFile(QDir(folder).absolutePath() + "/"));
  return WaitForLoad();
}

bool ViewerHarness::LoadUrl(const QUrl& url) {
  loaded_ = false;
  page_->load(url);
  return WaitForLoad();
}

// Waits at most about 30 s in 20 ms ticks; the repeating timer makes each exec return so the flag
// is checked again.
bool ViewerHarness::WaitForLoad() {
  QEventLoop loop;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(20);
  for (int waited = 0; !loaded_ && waited < 30000; waited += 20) loop.exec();
  return loaded_ && loadOk_;
}

// Polls every 5 ms for about 10 s; with no answer by then the result is an invalid QVariant.
QVariant ViewerHarness::Eval(const QString& script) {
  QVariant result;
  bool done = false;
  page_->runJavaScript(script, [&](const QVariant& value) {
    result = value;
    done = true;
  });
  QEventLoop loop;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  timer.start(5);
  for (int waited = 0; !done && waited < 10000; waited += 5) loop.exec();
  return result;
}

// QPointer turns null when this call's loop is gone, so a late answer quits nothing.
QVariant ViewerHarness::EvalOwn(const QString& script) {
  // Kept by the answer too: an answer later than the wait finds it still there.
  const auto result = std::make_shared<std::optional<QVariant>>();
  QEventLoop loop;
  const QPointer<QEventLoop> waiting(&loop);
  page_->runJavaScript(script, QWebEngineScript::ApplicationWorld, [result, waiting](const QVariant& value) {
    *result = value;
    if (waiting) waiting->quit();
  });
  // With no answer yet, waits at most kHarnessWait for the callback to quit the loop.
  if (!result->has_value()) {
    QTimer::singleShot(kHarnessWait, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return result->value_or(QVariant());
}

// Asks every 5 ms and gives up once kHarnessWait has passed.
bool ViewerHarness::WaitForOwn(const QString& condition) {
  QElapsedTimer clock;
  clock.start();
  while (!EvalOwn(condition).toBool()) {
    if (clock.elapsed() > kHarnessWait) return false;
    Wait(5);  // between two questions to the page
  }
  return true;
}

// The condition runs in the main world, where the viewer's global object lives, and is checked
// every 25 ms until timeoutMs.
bool ViewerHarness::WaitFor(const QString& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < timeoutMs) {
    // A condition about something the page has not made yet counts as not yet true,
    // instead of leaving a script error behind for the test's error check.
    if (Eval("(function(){try{return !!(" + condition + ");}catch(e){return false;}})()").toBool()) return true;
    Wait(25);
  }
  return false;
}

// Keeps the event loop running, so page answers and channel messages are handled during the pause.
void ViewerHarness::Wait(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}

QStringList ViewerHarness::Errors() const { return page_->errors; }

// Waits three animation frames so that style changes already made are painted before a grab.
void ViewerHarness::WaitForFrames() {
  EvalOwn(R"(
    leafcastFramesToCome = 3;
    (function next() {
      requestAnimationFrame(function () { if (--leafcastFramesToCome > 0) next(); });
    })();)");
  WaitForOwn("leafcastFramesToCome === 0");
}

QImage ViewerHarness::Grab() {
  WaitForFrames();
  return view_->grab().toImage();
}

// A screenshot is asked for only when the environment variable holds a folder.
bool ScreenshotsAsked() { return !qEnvironmentVariableIsEmpty("LEAFCAST_SCREENSHOT_DIR"); }

// Creates the folder when missing and writes name.png there; when no folder is set it does
// nothing.
void SaveScreenshot(const QImage& image, const QString& name) {
  const QString dir = qEnvironmentVariable("LEAFCAST_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  QDir().mkpath(dir);
  image.save(QDir(dir).filePath(name + ".png"));
}
