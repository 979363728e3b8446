#include "player/player_probe.h"

#include "player/preview_form.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace player {

namespace {

// Long enough for a display server to map the window and answer a change of state, and
// for the viewer to start playing.
constexpr int kStepMilliseconds = 1000;
// The most a viewer may take to load before the reports begin all the same.
constexpr int kLoadMilliseconds = 60000;

QJsonObject Describe(const TfrmPreview& form, const QString& step) {
  QJsonArray iconSizes;
  QString iconPixel;
  const QIcon icon = form.windowIcon();
  for (const QSize& size : icon.availableSizes())
    iconSizes.append(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
  if (!icon.availableSizes().isEmpty()) {
    const QImage image = icon.pixmap(icon.availableSizes().first()).toImage();
    iconPixel = image.pixelColor(image.width() / 2, image.height() / 2).name(QColor::HexArgb);
  }
  const QScreen* screen = form.screen();
  const QSize screenSize = screen ? screen->geometry().size() : QSize();
  return QJsonObject{
      {"step", step},
      {"title", form.windowTitle()},
      {"applicationName", QGuiApplication::applicationDisplayName()},
      {"width", form.width()},
      {"height", form.height()},
      {"maximized", form.isMaximized()},
      {"fullScreen", form.isFullScreen()},
      {"screenWidth", screenSize.width()},
      {"screenHeight", screenSize.height()},
      {"movie", form.fls1->Movie()},
      {"playing", form.fls1->IsPlaying()},
      {"iconSizes", iconSizes},
      {"iconPixel", iconPixel},
      {"previewDir", QString::fromStdString(form.PreviewDir())},
      {"previewDirExists", QDir(QString::fromStdString(form.PreviewDir())).exists()},
      {"startError", form.StartError()},
  };
}

}  // namespace

bool StartProbeWhenAsked(TfrmPreview& form) {
  const QString reportPath = qEnvironmentVariable("LEAFCAST_PLAYER_PROBE");
  if (reportPath.isEmpty()) return false;

  QPointer<TfrmPreview> window(&form);
  auto report = [window, reportPath](const QString& step) {
    QFile file(reportPath);
    if (!window || !file.open(QIODevice::Append)) return;
    file.write(QJsonDocument(Describe(*window, step)).toJson(QJsonDocument::Compact) + '\n');
  };
  // What the viewer would send, sent the way the viewer sends it.
  auto command = [window](const char* args) {
    if (window) emit window->fls1->FSCommand("fullscreen", args);
  };
  auto steps = [&form, report, command, window] {
    const std::vector<std::function<void()>> list = {
        [=] {
          report("opened");
          command("true");
        },
        [=] {
          report("fullscreen");
          command("false");
        },
        [=] {
          report("left fullscreen");
          if (window) window->close();
        },
    };
    for (size_t i = 0; i < list.size(); ++i)
      QTimer::singleShot(static_cast<int>(i + 1) * kStepMilliseconds, &form, list[i]);
  };
  // The first report waits for the viewer to have loaded, when there is one to load.
  if (!form.fls1->HasMovie()) {
    steps();
  } else {
    auto started = std::make_shared<bool>(false);
    auto startOnce = [started, steps] {
      if (*started) return;
      *started = true;
      steps();
    };
    QObject::connect(form.fls1, &TShockwaveFlash::MovieLoaded, &form, startOnce);
    QTimer::singleShot(kLoadMilliseconds, &form, startOnce);
  }
  return true;
}

}  // namespace player
