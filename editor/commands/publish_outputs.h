#pragma once

#include <QString>

class TModalJob;
class UserDialogs;

namespace editor {
class TcdSettings;
}

// The three outputs of a publish run, each made from the publish folder T that the
// rendering pass filled (T/files/...), the viewer script and the book's HTML page. Each
// builds its output beside an existing one and replaces it only when complete; a failure
// leaves the old output as it was. Each is a part of the run's modal job `job`: its copies and
// packing run beside the window, and its questions are owned by the job's window.

// What the outputs are made of.
struct PublishSources {
  QString PublishDir;  // T, the scratch folder of the run
  QString Viewer;      // the installed viewer script
  QString HtmlPage;    // the rendered page, named after the book's file name (in T, or elsewhere)
};

// Copies a file over `target`; throws std::runtime_error when the copy fails.
void CopyFileOver(const QString& source, const QString& target);

// The HTML book: the folder `bookFolder` with the viewer, the page and T/files, moved there
// when both lie on one disk (T is scratch, removed after the run) and copied otherwise.
// Throws std::runtime_error when a part cannot be copied or the folder put in place.
void PublishHtmlFolder(TModalJob& job, const PublishSources& sources, const QString& bookFolder);

// The viewer and the page (unless it is there already) go into T beside T/files, where the
// archive takes them from.
void AddViewerAndPage(const PublishSources& sources);

// The ZIP book `archive`. False when the archive could not be written, which has been
// shown to the user (UI string 33 and the reason).
bool PublishZipBook(TModalJob& job, UserDialogs& dialogs, const PublishSources& sources, const QString& archive,
                    const editor::TcdSettings& settings);

// Where an EXE book is made from.
struct ExeBookSources {
  QString WorkDir;        // the working folder, with trailing "/", where "files.zip" is made
  QString ExeConfigPath;  // T/ExeConfig.xml
  QString Player;         // the installed player program
};

// The EXE book `target`: "ExeConfig.xml" written, T packed into the working folder's
// "files.zip", then BuildExe: the player copied with the icon PExeIconPath and the archive
// appended. "ExeConfig.xml" and "files.zip" are removed again whatever happens. False when the
// archive could not be written (shown to the user as for a ZIP book; no book is made) or when
// BuildExe found a book at the target that the user did not agree to replace (`replaceAgreed`:
// the Publish dialog asked about the book there); throws when the window settings cannot be
// written or the program not made (an icon error as ResourceUpdateError).
bool PublishExeBook(TModalJob& job, UserDialogs& dialogs, const PublishSources& sources, const ExeBookSources& exe,
                    const QString& target, const editor::TcdSettings& settings, bool replaceAgreed);
