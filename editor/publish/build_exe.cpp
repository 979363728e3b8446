/*
 * Publishes an EXE book. The settings overload gathers the four paths into ExeBookFiles, and the
 * other overload asks about an existing book and then builds the new one in a staged place before
 * committing it.
 */
#include "editor/publish/build_exe.h"

#include <QFileInfo>

#include "common/paths.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/jobs/modal_job.h"
#include "editor/publish/exe_book.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/staged_output.h"
#include "editor/publish/user_path.h"
#include "editor/settings/cd_settings.h"
#include "platform/ui/user_dialogs.h"

namespace {

constexpr std::size_t kReplaceBook = 35;

}  // namespace

bool BuildExe(TModalJob& job, UserDialogs& dialogs, const ExeBookFiles& files) {
  const QFileInfo target(files.Target);
  // A link counts too: QFileInfo::exists follows the link and is false for one that leads nowhere.
  if (!files.ReplaceAgreed && (target.exists() || target.isSymLink())) {
    const std::string question = common::FormatText(common::UiStrings[kReplaceBook], {files.Target.toStdString()});
    const MessageAnswer answer =
        dialogs.ShowMessage(job.Window(), QString::fromStdString(question),
                            QString::fromStdString(common::UiStrings[14]), MessageButtons::YesNo, MessageIcon::Warning);
    // Any answer but Yes stops before anything is written.
    if (answer != MessageAnswer::Yes) return false;
  }
  // The old book goes only when the new one is complete; copying the player and appending
  // the archive take as long as packing, so they run beside the window.
  StagedOutput book(files.Target, StagedOutput::Kind::File);
  TellingUserPath(book.Path(), files.Target, [&] {
    job.RunBeside([&] { BuildExeBook(files.Player, book.Path(), files.IconPath, files.Archive); });
  });
  // Reached only when the build did not throw.
  book.Commit();
  return true;
}

bool BuildExe(TModalJob& job, UserDialogs& dialogs, const std::string& workDir, const editor::TcdSettings& settings) {
  ExeBookFiles files;
  files.Player = QString::fromStdString(common::AppFilePath(kPlayerProgram));
  // The book is named FlashName plus ".exe" and sits in FlashSavePath.
  files.Target = QString::fromStdString(common::AddBackslash(settings.FlashSavePath) + settings.FlashName + ".exe");
  files.IconPath = QString::fromStdString(settings.PExeIconPath);
  // The archive is read from the working folder, not from the settings.
  files.Archive = QString::fromStdString(common::AddBackslash(workDir) + kExeArchiveFileName);
  return BuildExe(job, dialogs, files);
}
