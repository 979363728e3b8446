#include "editor/commands/publish_command.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

#include "common/protocol/exe_config.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/commands/publish_outputs.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/scratch_folder.h"
#include "editor/jobs/wait_cursor.h"
#include "editor/publish/html_page.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/publish_target.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "platform/ui/user_dialogs.h"

namespace {

QString Text(const std::string& value) { return QString::fromStdString(value); }

// A ZIP book is encrypted with the keywords of the HTML page: its maker must know that
// readers need them as the password, or the archive just seems broken. The password itself
// is not repeated on screen; the message says where it is set.
QString PublishedMessage(const editor::TcdSettings& settings) {
  if (settings.FlashType == kZipBook && !settings.PHtmlKeyWord.empty()) return Text(common::UiStrings[21]);
  return Text(common::UiStrings[24]);
}

// The run in its scratch folder T.
bool PublishInto(TModalJob& job, TPublishRun& run, const QString& T) {
  const editor::TcdSettings& settings = run.Settings;
  // The Publish dialog has just asked about an output already there; one that appears while
  // the pages render is asked about when the book is made.
  const QString earlierTarget =
      PublishTarget(settings.FlashType, Text(settings.FlashSavePath), Text(settings.FlashName));
  const bool replaceAgreed = QFileInfo::exists(earlierTarget) || QFileInfo(earlierTarget).isSymLink();

  // The page is written into the publish folder, where the outputs take it from: nothing of
  // the run stays in the working folder once the folder goes.
  const QString page = T + QLatin1Char('/') + Text(settings.FlashName) + QStringLiteral(".html");
  // Writing waits for the disk; the window goes on meanwhile.
  job.RunBeside([&] {
    if (!QDir().mkpath(T + QStringLiteral("/files/normalpic")))
      throw std::runtime_error(QStringLiteral("Cannot make the folder \"%1\".").arg(T).toStdString());
    WriteHtmlPageFrom((run.ProgramFolder + QLatin1String(kPresenterTemplate)).toStdString(), page.toStdString(),
                      settings.FlashTitle);
  });
  run.FExeConfigPath = T + QLatin1Char('/') + QLatin1String(protocol::kExeConfigFileName);

  // The arrow with the hourglass while the run works; the normal cursor also after a failure.
  std::optional<WaitCursor> cursor(std::in_place, Qt::BusyCursor);
  const QString savePath = Text(settings.FlashSavePath);
  bool complete = true;
  // The pass leaves the progress window up for the output steps; it goes when they end, also
  // when they fail, so that no stale window stays on screen.
  try {
    run.RenderPagesForViewer(T);
    job.FollowShownProgress();
    const PublishSources sources{T, run.ProgramFolder + QStringLiteral("Default/") + QLatin1String(kPresenterFileName),
                                 page};
    const QString target = PublishTarget(settings.FlashType, savePath, Text(settings.FlashName));
    switch (settings.FlashType) {
      case kHtmlFolderBook:
        PublishHtmlFolder(job, sources, target);
        break;
      case kZipBook:
        complete = PublishZipBook(job, run.Dialogs, sources, target, settings);
        break;
      case kExeBook:
        complete = PublishExeBook(job, run.Dialogs, sources,
                                  {run.FWorkDir, run.FExeConfigPath, run.ProgramFolder + QLatin1String(kPlayerProgram)},
                                  target, settings, replaceAgreed);
        break;
      default:
        complete = false;
        break;
    }
  } catch (...) {
    job.FreeProgress();
    throw;
  }
  job.FreeProgress();
  cursor.reset();
  // An archive that could not be written has been reported already; nothing was published.
  if (!complete) return false;

  const MessageAnswer answer =
      run.Dialogs.ShowMessage(run.MainWindow, PublishedMessage(settings), QString::fromUtf8(kAppTitle),
                              MessageButtons::YesNo, MessageIcon::Question);
  if (answer == MessageAnswer::Yes && run.ShowFolder) run.ShowFolder(PublishedFolder(settings.FlashType, savePath));
  return true;
}

}  // namespace

bool PublishBook(TPublishRun& run) {
  // Nothing may change the book while it is rendered and packed, nor may the window close and
  // take the working folder with it.
  TModalJob job(run.MainWindow);
  const QString T = run.FWorkDir + QStringLiteral("Publish");
  return InScratchFolder(job, T, [&] { return PublishInto(job, run, T); });
}
