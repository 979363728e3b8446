#pragma once

#include <QString>

#include <functional>

class QWidget;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// What a publish run works with, borrowed from the main window for the run.
struct TPublishRun {
  QWidget* MainWindow = nullptr;
  UserDialogs& Dialogs;
  // The choices of the publish dialog: FlashType, FlashSavePath, FlashName, FlashTitle and
  // the EXE book's settings.
  const editor::TcdSettings& Settings;
  QString FWorkDir;       // the working folder, with trailing "/"
  QString ProgramFolder;  // with trailing "/": the page template, the viewer, the player
  QString& FExeConfigPath;
  // The rendering pass into the publish folder T, which exists with T/files/normalpic.
  std::function<void(const QString& T)> RenderPagesForViewer;
  // Opens a folder in the desktop's file manager.
  std::function<void(const QString& folder)> ShowFolder;
};

// Publishes the book as the publish dialog chose: the HTML page from the template and the
// rendering pass into the working folder's "Publish" folder, then the HTML folder, ZIP
// archive or EXE book, and the offer to open the folder that holds it. Returns true when
// the output is complete; false when its archive could not be written (the user has been
// told). Every other failure throws. On every path the publish folder and the scratch
// files are removed, the progress window goes and the cursor comes back, and an output
// of an earlier run stays as it was unless the new one is complete.
bool PublishBook(TPublishRun& run);
