#pragma once

#include <QString>

class QWidget;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// The Settings command: the option dialog, modal over the main window. What it changes is
// in the settings and the working folder's logo folder when it returns.
void actOptionExecute(editor::TcdSettings& settings, UserDialogs& dialogs, const QString& programFolder,
                      const QString& FLogoDir, QWidget* mainWindow);
