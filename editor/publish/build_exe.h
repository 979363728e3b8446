#pragma once

#include <QString>
#include <string>

class TModalJob;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// What an EXE book is made of and where it goes.
struct ExeBookFiles {
  QString Player;    // the installed player program
  QString Target;    // FlashSavePath/FlashName.exe
  QString IconPath;  // PExeIconPath
  QString Archive;   // the book's "files.zip" in the working folder
  // The user agreed to replace the book at the target when the Publish dialog asked; only a
  // book that appeared since is asked about again.
  bool ReplaceAgreed = false;
};

// The last step of publishing an EXE book. When a book exists at the target (and the user has
// not agreed already), the user is asked whether to replace it (UI string 35 with the path);
// any answer but Yes returns false and leaves that book as it was. The book is then made
// beside the old one (BuildExeBook, beside the window as a part of `job`, whose window owns the
// question) and takes its place only when it is complete, so a failure leaves the old book.
// Failures throw as BuildExeBook's do.
bool BuildExe(TModalJob& job, UserDialogs& dialogs, const ExeBookFiles& files);

// The same from the settings: the program folder's player, the book
// FlashSavePath/FlashName.exe with the icon PExeIconPath, and `workDir`/files.zip.
bool BuildExe(TModalJob& job, UserDialogs& dialogs, const std::string& workDir, const editor::TcdSettings& settings);
