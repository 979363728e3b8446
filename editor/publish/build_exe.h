#pragma once

#include <string>

class QWidget;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// Makes the EXE book FlashSavePath/FlashName.exe from the program folder's player, the
// icon PExeIconPath and the archive `workDir`/files.zip. When the book exists already the
// user is asked (UI string 35) whether to replace it; false when the answer is No and
// nothing was done. Failures throw (see BuildExeBook).
bool BuildExe(QWidget* owner, UserDialogs& dialogs, const std::string& workDir, const editor::TcdSettings& settings);
