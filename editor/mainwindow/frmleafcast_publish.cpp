// The main window's Publish command and the "Embed Code" tab it shows afterwards.
#include "editor/mainwindow/frmleafcast.h"

#include "common/run_in_app_folder.h"
#include "common/ui_strings.h"
#include "editor/commands/publish_command.h"
#include "editor/dialogs/publish_dialog.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/program_end.h"
#include "editor/publish/embed_code.h"
#include "editor/publish/render_pass.h"
#include "editor/settings/cd_settings.h"
#include "editor/widgets/app_title.h"
#include "platform/ui/user_dialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <exception>
#include <stdexcept>

void Tfrmleafcast::ConnectPublishCommands() {
  // The fragment is the same for every book; a language file may still give other lines.
  mmoCode->setPlainText(EmbedCode());
  ShowFolder = [](const QString& folder) { common::RunInAppFolder(folder.toStdString()); };
  connect(actPublish, &QAction::triggered, this, &Tfrmleafcast::actPublishExecute);
  connect(btnCopy, &QToolButton::clicked, this, &Tfrmleafcast::btnCopyClick);
}

void Tfrmleafcast::actPublishExecute() {
  if (!editor::GlobalSettings) throw std::logic_error("the settings are not loaded");
  TfrmPublish frmPublish(*editor::GlobalSettings, FDialogs, ShowFolder, this);
  TKeptPlaces kept{FWorkDir, {}};
  if (FHasProjectFile && !FProjectFile.isEmpty()) kept.ProjectFolder = QFileInfo(FProjectFile).absolutePath();
  frmPublish.KeepFolders(kept);
  if (frmPublish.exec() != QDialog::Accepted) {
    lblShow->clear();
    return;
  }
  // The book must not change while it is rendered and packed, nor may the window close and
  // take the working folder with it; the run is a job of its own inside this one, which also
  // holds the window while a failure is told.
  const TModalJob job(this);
  // A run that fails ends with the reason; the old output and the window go on.
  try {
    TRenderPassTarget target = RenderPassTarget();
    TPublishRun run{this,
                    FDialogs,
                    *editor::GlobalSettings,
                    FWorkDir,
                    FProgramFolder,
                    FExeConfigPath,
                    [&target](const QString& T) { RenderPagesForViewer(T, target, TRenderPassKind::Publish); },
                    ShowFolder};
    if (PublishBook(run)) {
      pgc1->setTabVisible(pgc1->indexOf(tsCode), true);
      pgc1->setCurrentWidget(tsCode);
    }
  } catch (const TJobStopped&) {
    // The program ends; the old output stays as it was and nobody is asked anything.
  } catch (const std::exception& error) {
    FDialogs.ShowMessage(this, QString::fromUtf8(error.what()), QString::fromUtf8(kAppTitle), MessageButtons::Ok,
                         MessageIcon::Error);
  }
  lblShow->clear();
}

void Tfrmleafcast::btnCopyClick() {
  if (mmoCode->toPlainText().trimmed().isEmpty()) {
    FDialogs.ShowMessage(this, QString::fromStdString(common::UiStrings[25]),
                         QString::fromStdString(common::UiStrings[14]), MessageButtons::Ok, MessageIcon::Information);
    return;
  }
  mmoCode->selectAll();
  mmoCode->copy();
}
