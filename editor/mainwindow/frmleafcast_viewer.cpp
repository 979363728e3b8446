// The main window's commands that lay the book out for the viewer: Preview, and the
// Settings whose logo and presenter the viewer shows.
#include "editor/mainwindow/frmleafcast.h"

#include "editor/commands/option_command.h"
#include "editor/commands/preview_command.h"
#include "editor/jobs/copy_folder.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/program_end.h"
#include "editor/mainwindow/attachment_rows.h"
#include "editor/publish/render_pass.h"
#include "editor/rules/find_step.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "platform/thumbs/thumb_list_view.h"
#include "platform/ui/user_dialogs.h"

#include <QAction>
#include <QTreeWidget>

#include <exception>
#include <stdexcept>

void Tfrmleafcast::ConnectViewerCommands() {
  connect(actSelectTemplate, &QAction::triggered, this, &Tfrmleafcast::actSelectTemplateExecute);
  connect(actOption, &QAction::triggered, this, &Tfrmleafcast::actOptionExecute);
}

TRenderPassTarget Tfrmleafcast::RenderPassTarget() {
  if (!editor::GlobalSettings) throw std::logic_error("the settings are not loaded");
  // The pass remakes the thumbnails in the working folder and copies its folders into the
  // book: a link among them would be written through, or shipped.
  if (const std::string problem = WorkFoldersProblem(); !problem.empty()) throw std::runtime_error(problem);
  std::vector<UserConfigPageListEntry> pages;
  for (int i = 0; i < ievMleft->imageCount(); ++i) {
    const QString fileName = ievMleft->imageFileName(i);
    pages.push_back({fileName, fileName});
  }
  std::vector<UserConfigAttachment> attachments = AttachmentRows(*lvAttach);
  TRenderPassTarget target{FStepList,
                           *ievPreview,
                           FThumbList,
                           FModePicDir,
                           FAttachDir,
                           FMusicDir,
                           FLogoDir,
                           FUserConfigDir,
                           FProgramFolder,
                           *editor::GlobalSettings,
                           std::move(pages),
                           std::move(attachments),
                           this,
                           {},
                           {},
                           {}};
  target.FindStep = [this](const QString& fileName) { return lc::FindStep(FStepList, fileName); };
  target.CopyFolder = [](const QString& source, const QString& targetFolder) {
    return QString::fromStdString(CopyFolderTree(source.toStdString(), targetFolder.toStdString()));
  };
  target.Stopped = [this] { return FProgramEnd->Requested(); };
  return target;
}

void Tfrmleafcast::actSelectTemplateExecute() {
  // The book must not change while it is rendered, nor the window close under the preview
  // folder until it has been removed again; the preview is a job of its own inside this one,
  // which also holds the window while a failure is told.
  const TModalJob job(this);
  // A page that cannot be rendered ends the command with the reason; the window goes on.
  try {
    TRenderPassTarget target = RenderPassTarget();
    ::actSelectTemplateExecute(target, FWorkDir, lblShow);
  } catch (const TJobStopped&) {
    // The program ends; nobody is asked anything.
  } catch (const std::exception& error) {
    FDialogs.ShowMessage(this, QString::fromUtf8(error.what()), QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                         MessageIcon::Error);
  }
}

void Tfrmleafcast::actOptionExecute() {
  // The chosen logo and photo are copied into the working folder's logo folder.
  if (!WorkFoldersUsable()) return;
  if (editor::GlobalSettings && ::actOptionExecute(*editor::GlobalSettings, FDialogs, FProgramFolder, FLogoDir, this))
    FModified = true;
}
