#include "editor/commands/publish_command.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <stdexcept>

#include "common/protocol/exe_config.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/commands/publish_outputs.h"
#include "editor/jobs/off_window_thread.h"
#include "editor/jobs/progress_window.h"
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

// The pass leaves the progress window up for the output steps; it goes when they end,
// also when they fail, so that no stale window stays on screen.
class ProgressWindowRelease {
 public:
  ProgressWindowRelease() = default;
  ~ProgressWindowRelease() { FreeProgressWindow(); }
  ProgressWindowRelease(const ProgressWindowRelease&) = delete;
  ProgressWindowRelease& operator=(const ProgressWindowRelease&) = delete;
};

// A ZIP book is encrypted with the keywords of the HTML page: its maker must know that
// readers need them as the password, or the archive just seems broken. The password itself
// is not repeated on screen; the message says where it is set.
QString PublishedMessage(const editor::TcdSettings& settings) {
  if (settings.FlashType == kZipBook && !settings.PHtmlKeyWord.empty()) return Text(common::UiStrings[21]);
  return Text(common::UiStrings[24]);
}

}  // namespace

bool PublishBook(TPublishRun& run) {
  const editor::TcdSettings& settings = run.Settings;
  const QString T = run.FWorkDir + QStringLiteral("Publish");
  const ScratchFolder scratch(T);
  // The Publish dialog has just asked about an output already there; one that appears while
  // the pages render is asked about when the book is made.
  const QString earlierTarget =
      PublishTarget(settings.FlashType, Text(settings.FlashSavePath), Text(settings.FlashName));
  const bool replaceAgreed = QFileInfo::exists(earlierTarget) || QFileInfo(earlierTarget).isSymLink();

  // The page is written into the publish folder, where the outputs take it from: nothing of
  // the run stays in the working folder once the folder goes.
  const QString page = T + QLatin1Char('/') + Text(settings.FlashName) + QStringLiteral(".html");
  // Writing waits for the disk; the window goes on meanwhile.
  RunOffWindowThread([&] {
    if (!QDir().mkpath(T + QStringLiteral("/files/normalpic")))
      throw std::runtime_error(QStringLiteral("Cannot make the folder \"%1\".").arg(T).toStdString());
    WriteHtmlPageFrom((run.ProgramFolder + QLatin1String(kPresenterTemplate)).toStdString(), page.toStdString(),
                      settings.FlashTitle);
  });
  run.FExeConfigPath = T + QLatin1Char('/') + QLatin1String(protocol::kExeConfigFileName);

  // The arrow with the hourglass while the run works; the normal cursor also after a failure.
  std::optional<WaitCursor> cursor(std::in_place, Qt::BusyCursor);
  std::optional<ProgressWindowRelease> progress(std::in_place);
  run.RenderPagesForViewer(T);

  const PublishSources sources{T, run.ProgramFolder + QStringLiteral("Default/") + QLatin1String(kPresenterFileName),
                               page};
  const QString savePath = Text(settings.FlashSavePath);
  const QString target = PublishTarget(settings.FlashType, savePath, Text(settings.FlashName));
  bool complete = true;
  switch (settings.FlashType) {
    case kHtmlFolderBook:
      PublishHtmlFolder(sources, target);
      break;
    case kZipBook:
      complete = PublishZipBook(run.MainWindow, run.Dialogs, sources, target, settings);
      break;
    case kExeBook:
      complete = PublishExeBook(run.MainWindow, run.Dialogs, sources,
                                {run.FWorkDir, run.FExeConfigPath, run.ProgramFolder + QLatin1String(kPlayerProgram)},
                                target, settings, replaceAgreed);
      break;
    default:
      complete = false;
      break;
  }

  progress.reset();
  cursor.reset();
  // An archive that could not be written has been reported already; nothing was published.
  if (!complete) return false;

  const MessageAnswer answer =
      run.Dialogs.ShowMessage(run.MainWindow, PublishedMessage(settings), QString::fromUtf8(kAppTitle),
                              MessageButtons::YesNo, MessageIcon::Question);
  if (answer == MessageAnswer::Yes && run.ShowFolder) run.ShowFolder(PublishedFolder(settings.FlashType, savePath));
  return true;
}
