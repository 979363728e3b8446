#pragma once

#include <QStringList>
#include <string>

class TModalJob;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// What a book archive holds: every file below `publishDir`/files, the viewer, the HTML
// page named after FlashName and, for an EXE book (FlashType 2), "ExeConfig.xml".
QStringList ZipPublishEntries(const std::string& publishDir, const editor::TcdSettings& settings);

// Packs the publish folder into a new archive at `archivePath`, as a part of `job`: beside the
// window, with the job's progress window (when it follows one) showing UI string 41 and the
// share done. A ZIP book is encrypted with PHtmlKeyWord when that is set; the archive of an
// EXE book never is, since the player has no password to give. A failure is shown in a
// message box owned by the job's window (UI string 33 and the reason) and returns false; it
// never throws.
bool ZipPublishFolder(TModalJob& job, UserDialogs& dialogs, const std::string& publishDir,
                      const std::string& archivePath, const editor::TcdSettings& settings);
