// The player `preview`: plays the book appended to its own program file.
#include "common/paths.h"
#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"
#include "platform/ui/termination_signals.h"
#include "player/cd_settings.h"
#include "player/player_probe.h"
#include "player/preview_form.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

int main(int argc, char* argv[]) {
  // The settings are there before the window and are saved after it has gone.
  player::TcdSettingsUnit settings;
  if (!settings.LoadError().empty())
    std::cerr << "preview: a stored setting was not loaded: " << settings.LoadError() << '\n';

  PrepareWebEngine();
  QApplication app(argc, argv);
  ChooseWebEngineDrawing();
  int result = 0;
  {
    // A player asked to end, even while it is still unpacking, stops, closes the normal
    // way and removes its files.
    bool endRequested = false;
    QWidget* window = nullptr;
    TerminationWatcher watcher([&] {
      endRequested = true;
      // The start's message, when it is still open, would keep the program waiting.
      if (QWidget* message = QApplication::activeModalWidget()) message->close();
      if (window) window->close();
    });
    player::TfrmPreview form(common::GetAppExeName(), nullptr, [&endRequested] { return endRequested; });
    if (form.Abandoned() || endRequested) return 0;  // the window's end removes the files
    // The web engine, started with the book's viewer, resets the handling of the signals.
    watcher.Rearm();
    window = &form;
    QApplication::setWindowIcon(form.windowIcon());
    form.show();
    const bool probing = player::StartProbeWhenAsked(form);
    if (!form.StartError().isEmpty() && !probing) {
      // Shown without a loop of its own, so that an end of the program closes it as well.
      auto* message =
          new QMessageBox(QMessageBox::Warning, form.windowTitle(), form.StartError(), QMessageBox::Ok, &form);
      message->setObjectName(QStringLiteral("msgStartError"));
      message->setAttribute(Qt::WA_DeleteOnClose);
      message->open();
    }
    result = QApplication::exec();
  }
  return result;
}
