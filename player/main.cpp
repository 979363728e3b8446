// The player `preview`: plays the book appended to its own program file.
#include "common/paths.h"
#include "player/cd_settings.h"
#include "player/player_probe.h"
#include "player/preview_form.h"
#include "platform/flash/web_engine_setup.h"
#include "platform/ui/termination_signals.h"

#include <QApplication>
#include <QMessageBox>

#include <iostream>

int main(int argc, char* argv[])
{
  // The settings are there before the window and are saved after it has gone.
  player::TcdSettingsUnit settings;
  if (!settings.LoadError().empty())
    std::cerr << "preview: a stored setting was not loaded: " << settings.LoadError() << '\n';

  PrepareWebEngine();
  QApplication app(argc, argv);
  int result = 0;
  {
    player::TfrmPreview form(common::GetAppExeName());
    QApplication::setWindowIcon(form.windowIcon());
    // Made after the window: the web engine resets the handling of these signals when the
    // window starts it. A player asked to end closes the normal way and removes its files.
    TerminationWatcher watcher([&form] { form.close(); });
    form.show();
    const bool probing = player::StartProbeWhenAsked(form);
    if (!form.StartError().isEmpty() && !probing)
      QMessageBox::warning(&form, form.windowTitle(), form.StartError());
    result = QApplication::exec();
  }
  return result;
}
