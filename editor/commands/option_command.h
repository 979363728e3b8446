#pragma once

#include <QString>

class QWidget;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// The Settings command: the option dialog, modal over the main window. What it changes is
// in the settings and the working folder's logo folder when it returns. Answers whether the
// logo or the photo in that folder changed: they are saved with the book, so such a change
// is one the book must not lose unasked.
bool actOptionExecute(editor::TcdSettings& settings, UserDialogs& dialogs, const QString& programFolder,
                      const QString& FLogoDir, QWidget* mainWindow);
