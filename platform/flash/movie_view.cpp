/*
 * Shows one movie in a web engine that is built on the first existing movie file and torn down
 * when the path is empty or names no file. SetMovie either loads an HTML file directly or loads a
 * generated host page that runs a script file, with the base address set to the movie's folder.
 * Play and CallFunction go through Run: calls made while the movie loads are queued,
 * OnLoadFinished replays them, and a failed load answers them with empty text. A memory-limit
 * signal or an abnormal end of the render process marks the load failed and puts a stop notice
 * where the view was.
 */
#include "platform/flash/movie_view.h"

#include "platform/flash/js_string.h"
#include "platform/flash/movie_bridge.h"
#include "platform/flash/movie_log.h"
#include "platform/flash/movie_page.h"
#include "platform/flash/remote_request_blocker.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// An unreadable resource yields empty text, so the startup script built from it is empty rather
// than missing.
QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Injected when each document is created, before the page's own scripts run, and only into the
// main frame. The default world is the one the movie's scripts share.
QWebEngineScript StartupScript(const QString& name, const QString& source,
                               QWebEngineScript::ScriptWorldId world = QWebEngineScript::MainWorld) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(world);
  script.setRunsOnSubFrames(false);
  return script;
}

}  // namespace

// The host script is a resource of this static library; nothing else would pull it in.
static void LoadHostScriptResource() { Q_INIT_RESOURCE(movie_host); }

// The file name is percent-encoded so quotes, spaces or '<' cannot end the src attribute. For
// example, "my movie.js" becomes "my%20movie.js", which resolves against the folder base URL that
// SetMovie passes to setHtml.
QString MovieHostPage(const QString& scriptFileName) {
  const QString source = QString::fromLatin1(QUrl::toPercentEncoding(scriptFileName));
  return QStringLiteral(
             "<!DOCTYPE html>\n"
             "<html><head><meta charset=\"utf-8\">\n"
             "<style>html,body{margin:0;padding:0;width:100%;height:100%;"
             "overflow:hidden;}</style>\n"
             "</head><body><script src=\"%1\"></script></body></html>\n")
      .arg(source);
}

// The stop notice sits first in a zero-margin layout and stays hidden until the page ends.
MovieView::MovieView(QWidget* parent)
    : QWidget(parent), FMemoryWatch(new RendererMemoryWatch(this)), FStopNotice(new QLabel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FStopNotice->setObjectName(QStringLiteral("lblMovieStopped"));
  FStopNotice->setAlignment(Qt::AlignCenter);
  FStopNotice->setWordWrap(true);
  FStopNotice->hide();
  layout->addWidget(FStopNotice);
  // This handler only logs and records the cause. OnPageEnded later reads FPassedMemoryLimit to
  // choose its message. ">> 20" turns bytes into MB, e.g. 536870912 gives 512.
  connect(FMemoryWatch, &RendererMemoryWatch::LimitPassed, this, [this](qint64 resident) {
    qCWarning(lcMovie).noquote() << QStringLiteral("stopped the movie: its page took %1 MB, more than its %2 MB")
                                        .arg(resident >> 20)
                                        .arg(FMemoryWatch->Limit() >> 20);
    FPassedMemoryLimit = true;
  });
}

// Callers still waiting get empty text before the engine they were waiting on is destroyed.
MovieView::~MovieView() {
  DropPending();
  DropEngine();
}

void MovieView::SetMemoryLimit(qint64 bytes) { FMemoryWatch->SetLimit(bytes); }

// Stays true after the page has ended, because OnPageEnded only hides the view and DropEngine
// alone resets it.
bool MovieView::HasMovie() const { return FView != nullptr; }

// The opener is stored so an engine built later receives it. An empty opener is never passed to an
// existing page, which then keeps its previous one.
void MovieView::SetLinkOpener(std::function<void(const QUrl&)> opener) {
  FOpener = std::move(opener);
  if (FPage && FOpener) FPage->SetLinkOpener(FOpener);
}

// Pending calls are answered with empty text before the state is reset, so none of them runs
// against the new movie.
void MovieView::SetMovie(const QString& path) {
  FMovie = path;
  DropPending();
  FStopNotice->hide();
  FLoadState = LoadState::None;
  if (FPlaying) {
    FPlaying = false;
    emit PlayingChanged(false);
  }

  const QFileInfo info(path);
  // A missing file destroys the engine, so HasMovie becomes false and the control is left empty.
  if (path.isEmpty() || !info.isFile()) {
    DropEngine();
    return;
  }
  EnsureEngine();
  FView->show();
  FLoadState = LoadState::Loading;
  const QString folder = info.absolutePath();
  FBlocker->SetMovieFolder(folder);
  const QString suffix = info.suffix().toLower();
  // The suffix is compared in lower case, so "Page.HTM" is also loaded as a page.
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
    FPage->SetMovieFolder(folder);
    FPage->load(QUrl::fromLocalFile(info.absoluteFilePath()));
  } else {
    FPage->ExpectHostPage(folder);
    FPage->setHtml(MovieHostPage(info.fileName()), QUrl::fromLocalFile(folder + QLatin1Char('/')));
  }
}

// The result is ignored. The expression is false when the host script never defined leafcastHost.
void MovieView::Play() { Run(QStringLiteral("window.leafcastHost ? (leafcastHost.play(), true) : false"), {}); }

// When leafcastHost is missing, the answer is "<undefined/>" rather than empty text.
void MovieView::CallFunction(const QString& request, std::function<void(const QString&)> done) {
  Run(QStringLiteral("window.leafcastHost ? leafcastHost.invoke(%1) : \"<undefined/>\"").arg(JsString(request)),
      std::move(done));
}

// There are four outcomes: no page or a None/Failed state answers empty at once, Loading queues
// the call, and Loaded runs it and hands back the result converted to text.
void MovieView::Run(const QString& script, std::function<void(const QString&)> done) {
  if (!FPage) {
    if (done) done(QString());
    return;
  }
  if (FLoadState == LoadState::Loading) {
    FPending.push_back({script, std::move(done)});
    return;
  }
  if (FLoadState != LoadState::Loaded) {
    if (done) done(QString());
    return;
  }
  FPage->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
    if (done) done(result.toString());
  });
}

void MovieView::OnLoadFinished(bool ok) {
  // Only the movie's own load counts: a refused navigation later ends in a failed load
  // too, yet the movie is still there.
  if (FLoadState != LoadState::Loading) return;
  // The state is set before emitting, so handlers that call Run see the final state instead of
  // queueing again.
  FLoadState = ok ? LoadState::Loaded : LoadState::Failed;
  emit MovieLoaded(ok);
  if (!ok) {
    DropPending();
    return;
  }
  // Replays the queue in its original order from a local copy. Since the state is now Loaded, each
  // call runs at once.
  std::vector<PendingCall> pending;
  pending.swap(FPending);
  for (PendingCall& call : pending) Run(call.Script, std::move(call.Done));
}

// Swaps the list out first, so a Done callback that queues or drops again works on a fresh list.
void MovieView::DropPending() {
  std::vector<PendingCall> pending;
  pending.swap(FPending);
  for (PendingCall& call : pending)
    if (call.Done) call.Done(QString());
}

// Builds the engine only once. The interceptor is set on the profile before any page exists, and
// the bridge is published as "leafcastBridge".
void MovieView::EnsureEngine() {
  if (FView) return;
  FBlocker = std::make_unique<RemoteRequestBlocker>();
  // Nameless: nothing the movie does is kept on disk.
  FProfile = std::make_unique<QWebEngineProfile>();
  FProfile->setUrlRequestInterceptor(FBlocker.get());
  FProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);

  FBridge = std::make_unique<MovieBridge>();
  connect(FBridge.get(), &MovieBridge::FSCommand, this, &MovieView::FSCommand);
  connect(FBridge.get(), &MovieBridge::PlayingReported, this, [this](bool playing) {
    if (playing == FPlaying) return;
    FPlaying = playing;
    emit PlayingChanged(playing);
  });
  FChannel = std::make_unique<QWebChannel>();
  FChannel->registerObject(QStringLiteral("leafcastBridge"), FBridge.get());

  FPage = std::make_unique<MoviePage>(FProfile.get());
  if (FOpener) FPage->SetLinkOpener(FOpener);
  FPage->setWebChannel(FChannel.get());
  QWebEngineSettings* settings = FPage->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  // The page then asks for windows through newWindowRequested, which MoviePage refuses unless the
  // user chose the link.
  settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
  settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
  // Peer connections send their packets past every request filter; the engine's own
  // switches (web_engine_setup.cpp) keep them from leaving, this keeps them from telling
  // the machine's addresses.
  settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
  settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
  // A book starts its page narration by itself, as the movie did; the host is the
  // user's own program, so no click is needed before sound may play.
  settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
  LoadHostScriptResource();
  FPage->scripts().insert(
      StartupScript(QStringLiteral("qwebchannel"), ReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"))));
  FPage->scripts().insert(
      StartupScript(QStringLiteral("leafcast-host"), ReadResource(QStringLiteral(":/leafcast/movie/movie_host.js"))));
  // Apart from the movie's scripts, where they cannot reach it.
  FPage->scripts().insert(StartupScript(QStringLiteral("leafcast-user-links"),
                                        ReadResource(QStringLiteral(":/leafcast/movie/user_links.js")),
                                        QWebEngineScript::ApplicationWorld));
  connect(FPage.get(), &QWebEnginePage::loadFinished, this, &MovieView::OnLoadFinished);
  // The watch is given a function rather than a pid, so every check reads the page's current
  // render process.
  FMemoryWatch->Watch([page = FPage.get()] { return page->renderProcessPid(); });
  connect(FPage.get(), &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            // A normal end is ignored. Any other end stops the movie, using the cause recorded by
            // the LimitPassed handler.
            if (status != QWebEnginePage::NormalTerminationStatus) OnPageEnded(FPassedMemoryLimit);
          });

  FView = std::make_unique<QWebEngineView>();
  FView->setContextMenuPolicy(Qt::NoContextMenu);
  FView->setPage(FPage.get());
  layout()->addWidget(FView.get());
}

void MovieView::OnPageEnded(bool passedMemoryLimit) {
  // The flag is cleared first, so a later crash is not reported as a memory overrun.
  FPassedMemoryLimit = false;
  DropPending();
  // A load still in progress is reported as failed, so listeners are not left waiting. Afterwards,
  // Run answers empty at once.
  if (FLoadState == LoadState::Loading) {
    FLoadState = LoadState::Failed;
    emit MovieLoaded(false);
  }
  FLoadState = LoadState::Failed;
  if (FPlaying) {
    FPlaying = false;
    emit PlayingChanged(false);
  }
  ShowStopNotice(passedMemoryLimit
                     ? QStringLiteral("This book was stopped: it took more memory than a book may use (%1 MB).")
                           .arg(FMemoryWatch->Limit() >> 20)
                     : QStringLiteral("This book stopped: its page failed, or took more memory than a book may use."));
}

// FView may already be gone, hence the check.
void MovieView::ShowStopNotice(const QString& message) {
  if (FView) FView->hide();
  FStopNotice->setText(message);
  FStopNotice->show();
  emit MovieStopped(message);
}

void MovieView::DropEngine() {
  // The watch is detached before the page it queries is destroyed. The resets then run from view
  // down to blocker, so no user outlives what it uses: the page goes before its profile, and the
  // profile before its interceptor.
  FMemoryWatch->Watch({});
  FView.reset();
  FPage.reset();
  FChannel.reset();
  FBridge.reset();
  FProfile.reset();
  FBlocker.reset();
}
