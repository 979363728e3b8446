#include "platform/flash/movie_view.h"

#include "platform/flash/movie_bridge.h"
#include "platform/flash/movie_page.h"
#include "platform/flash/remote_request_blocker.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

QString ReadResource(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return {};
  return QString::fromUtf8(file.readAll());
}

QWebEngineScript StartupScript(const QString& name, const QString& source) {
  QWebEngineScript script;
  script.setName(name);
  script.setSourceCode(source);
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::MainWorld);
  script.setRunsOnSubFrames(false);
  return script;
}

// A JavaScript string literal holding text.
QString JsString(const QString& text) {
  const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(json.mid(1, json.size() - 2));
}

} // namespace

// The host script is a resource of this static library; nothing else would pull it in.
static void LoadHostScriptResource() { Q_INIT_RESOURCE(movie_host); }

QString MovieHostPage(const QString& scriptFileName) {
  const QString source = QString::fromLatin1(QUrl::toPercentEncoding(scriptFileName));
  return QStringLiteral("<!DOCTYPE html>\n"
                        "<html><head><meta charset=\"utf-8\">\n"
                        "<style>html,body{margin:0;padding:0;width:100%;height:100%;"
                        "overflow:hidden;}</style>\n"
                        "</head><body><script src=\"%1\"></script></body></html>\n")
      .arg(source);
}

MovieView::MovieView(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The engine's widget comes and goes with the movie; the application sees all its input.
  qApp->installEventFilter(this);
}

MovieView::~MovieView() {
  qApp->removeEventFilter(this);
  DropPending();
  DropEngine();
}

bool MovieView::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type != QEvent::MouseButtonRelease && type != QEvent::KeyPress) || !FView ||
      !watched->isWidgetType())
    return QWidget::eventFilter(watched, event);
  auto* widget = static_cast<QWidget*>(watched);
  const auto* input = static_cast<const QInputEvent*>(event);
  // An input a widget leaves alone goes on to its parent: it is taken once.
  if ((widget != FView.get() && !FView->isAncestorOf(widget)) ||
      static_cast<qint64>(input->timestamp()) == FLastInput)
    return QWidget::eventFilter(watched, event);
  if (type == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      FLastInput = static_cast<qint64>(input->timestamp());
      FollowLinkAt(QPointF(widget->mapTo(FView.get(), mouse->position().toPoint())));
    }
  } else {
    const int key = static_cast<const QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      FLastInput = static_cast<qint64>(input->timestamp());
      FollowLinkAt(std::nullopt);
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MovieView::FollowLinkAt(std::optional<QPointF> point) {
  if (!FPage)
    return;
  // Run apart from the movie's own script, which could otherwise answer for the page.
  static const QString kLinkAt = QStringLiteral(R"((function (x, y) {
  var element = x === null ? document.activeElement : document.elementFromPoint(x, y);
  var link = element && element.closest ? element.closest('a[href], area[href]') : null;
  return link && typeof link.href === 'string' ? link.href : '';
})(%1, %2))");
  const qreal zoom = FPage->zoomFactor() > 0 ? FPage->zoomFactor() : 1.0;
  const QString script =
      point ? kLinkAt.arg(point->x() / zoom).arg(point->y() / zoom) : kLinkAt.arg(QStringLiteral("null"), QStringLiteral("null"));
  const QPointer<MoviePage> page = FPage.get();
  FPage->runJavaScript(script, QWebEngineScript::ApplicationWorld, [page](const QVariant& result) {
    const QString href = result.toString();
    if (page && !href.isEmpty())
      page->FollowUserLink(QUrl(href));
  });
}

bool MovieView::HasMovie() const { return FView != nullptr; }

void MovieView::SetLinkOpener(std::function<void(const QUrl&)> opener) {
  FOpener = std::move(opener);
  if (FPage && FOpener)
    FPage->SetLinkOpener(FOpener);
}

void MovieView::SetMovie(const QString& path) {
  FMovie = path;
  DropPending();
  FLoadState = LoadState::None;
  if (FPlaying) {
    FPlaying = false;
    emit PlayingChanged(false);
  }

  const QFileInfo info(path);
  if (path.isEmpty() || !info.isFile()) {
    DropEngine();
    return;
  }
  EnsureEngine();
  FLoadState = LoadState::Loading;
  const QString folder = info.absolutePath();
  FBlocker->SetMovieFolder(folder);
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
    FPage->SetMovieFolder(folder);
    FPage->load(QUrl::fromLocalFile(info.absoluteFilePath()));
  } else {
    FPage->ExpectHostPage(folder);
    FPage->setHtml(MovieHostPage(info.fileName()), QUrl::fromLocalFile(folder + QLatin1Char('/')));
  }
}

void MovieView::Play() {
  Run(QStringLiteral("window.leafcastHost ? (leafcastHost.play(), true) : false"), {});
}

void MovieView::CallFunction(const QString& request, std::function<void(const QString&)> done) {
  Run(QStringLiteral("window.leafcastHost ? leafcastHost.invoke(%1) : \"<undefined/>\"")
          .arg(JsString(request)),
      std::move(done));
}

void MovieView::Run(const QString& script, std::function<void(const QString&)> done) {
  if (!FPage) {
    if (done)
      done(QString());
    return;
  }
  if (FLoadState == LoadState::Loading) {
    FPending.push_back({script, std::move(done)});
    return;
  }
  if (FLoadState != LoadState::Loaded) {
    if (done)
      done(QString());
    return;
  }
  FPage->runJavaScript(script, [done = std::move(done)](const QVariant& result) {
    if (done)
      done(result.toString());
  });
}

void MovieView::OnLoadFinished(bool ok) {
  // Only the movie's own load counts: a refused navigation later ends in a failed load
  // too, yet the movie is still there.
  if (FLoadState != LoadState::Loading)
    return;
  FLoadState = ok ? LoadState::Loaded : LoadState::Failed;
  emit MovieLoaded(ok);
  if (!ok) {
    DropPending();
    return;
  }
  std::vector<PendingCall> pending;
  pending.swap(FPending);
  for (PendingCall& call : pending)
    Run(call.Script, std::move(call.Done));
}

void MovieView::DropPending() {
  std::vector<PendingCall> pending;
  pending.swap(FPending);
  for (PendingCall& call : pending)
    if (call.Done)
      call.Done(QString());
}

void MovieView::EnsureEngine() {
  if (FView)
    return;
  FBlocker = std::make_unique<RemoteRequestBlocker>();
  // Nameless: nothing the movie does is kept on disk.
  FProfile = std::make_unique<QWebEngineProfile>();
  FProfile->setUrlRequestInterceptor(FBlocker.get());
  FProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
  FProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);

  FBridge = std::make_unique<MovieBridge>();
  connect(FBridge.get(), &MovieBridge::FSCommand, this, &MovieView::FSCommand);
  connect(FBridge.get(), &MovieBridge::PlayingReported, this, [this](bool playing) {
    if (playing == FPlaying)
      return;
    FPlaying = playing;
    emit PlayingChanged(playing);
  });
  FChannel = std::make_unique<QWebChannel>();
  FChannel->registerObject(QStringLiteral("leafcastBridge"), FBridge.get());

  FPage = std::make_unique<MoviePage>(FProfile.get());
  if (FOpener)
    FPage->SetLinkOpener(FOpener);
  FPage->setWebChannel(FChannel.get());
  QWebEngineSettings* settings = FPage->settings();
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
  settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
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
  FPage->scripts().insert(StartupScript(QStringLiteral("qwebchannel"),
                                        ReadResource(QStringLiteral(":/qtwebchannel/qwebchannel.js"))));
  FPage->scripts().insert(StartupScript(QStringLiteral("leafcast-host"),
                                        ReadResource(QStringLiteral(":/leafcast/movie/movie_host.js"))));
  connect(FPage.get(), &QWebEnginePage::loadFinished, this, &MovieView::OnLoadFinished);

  FView = std::make_unique<QWebEngineView>();
  FView->setContextMenuPolicy(Qt::NoContextMenu);
  FView->setPage(FPage.get());
  layout()->addWidget(FView.get());
}

void MovieView::DropEngine() {
  FView.reset();
  FPage.reset();
  FChannel.reset();
  FBridge.reset();
  FProfile.reset();
  FBlocker.reset();
}
