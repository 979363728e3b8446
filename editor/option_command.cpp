/*
 * Shows the option dialog modally over the main window and returns once the dialog is closed.
 */
#include "editor/option_command.h"

#include "editor/option_dialog.h"

void actOptionExecute(editor::TcdSettings& settings, UserDialogs& dialogs, const QString& programFolder,
                      const QString& FLogoDir, QWidget* mainWindow)
{
    TfrmOption frmOption(settings, dialogs, programFolder, FLogoDir, mainWindow);
    frmOption.exec();
}
