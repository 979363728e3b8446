#include "editor/commands/preview_command.h"

#include "editor/dialogs/preview_form.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/scratch_folder.h"
#include "editor/publish/render_pass.h"

#include <QLabel>

void actSelectTemplateExecute(TRenderPassTarget& pass, const QString& FWorkDir, QLabel* lblShow) {
  // The book must not change while it is rendered, nor the window close under the preview
  // folder until it has been removed again.
  TModalJob job(pass.MainWindow);
  const QString T = FWorkDir + QStringLiteral("Preview");
  InScratchFolder(job, T, [&] {
    RenderPagesForViewer(T, pass, TRenderPassKind::Preview);
    if (lblShow) lblShow->clear();
    job.FreeProgress();
    // The user's own window, not a wait: it plays the book until the user closes it.
    TfrmPreview form(FWorkDir, pass.MainWindow);
    form.exec();
  });
}
