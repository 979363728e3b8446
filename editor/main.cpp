// The editor program.
#include "common/paths.h"
#include "common/ui_strings.h"
#include "editor/main_window_run.h"
#include "editor/mainwindow/frmleafcast.h"
#include "editor/settings/cd_settings.h"
#include "editor/start_up.h"
#include "editor/widgets/app_title.h"
#include "platform/flash/engine_drawing.h"
#include "platform/flash/web_engine_setup.h"
#include "platform/ui/guarded_application.h"
#include "platform/ui/qt_user_dialogs.h"

#include <QIcon>

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
  // Loaded before anything else, saved after everything else: a second copy that is
  // refused below still reads and writes the settings once.
  editor::TcdSettingsUnit settingsUnit;
  settingsUnit.ReportLoadError(std::cerr);
  CreateTemplatesFolder();

  common::LanguageFile = common::ResolveLanguageFile("Software\\Corvale\\Leafcast\\Language");
  common::LoadStringTable(common::UiStrings, common::kHighestUiString, common::LanguageFile, "Strings");

  // The lock stays held until the process ends. A copy that finds it taken ends at once,
  // without a window or a word.
  const InstanceLock instance = AcquireSingleInstance();
  if (instance.State() == InstanceLock::Outcome::HeldElsewhere) return 0;

  PrepareWebEngine();
  GuardedApplication app(argc, argv);
  ChooseWebEngineDrawing();
  app.setWindowIcon(QIcon(QString::fromStdString(common::AppFilePath("Default.ico"))));
  QtUserDialogs dialogs;
  app.SetErrorReporter([&dialogs](const QString& message) {
    dialogs.ShowMessage(QApplication::activeWindow(), message, QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                        MessageIcon::Error);
  });

  try {
    Tfrmleafcast frmleafcast(dialogs, QString::fromStdString(common::AppFolder()));
    return RunMainWindow(frmleafcast);
  } catch (const std::exception& error) {
    dialogs.ShowMessage(nullptr, QString::fromUtf8(error.what()), QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                        MessageIcon::Error, true);
    return 1;
  }
}
