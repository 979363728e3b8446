#include "editor/commands/preview_command.h"

#include "editor/dialogs/preview_form.h"
#include "editor/jobs/progress_window.h"
#include "editor/jobs/scratch_folder.h"
#include "editor/publish/render_pass.h"

#include <QLabel>

void actSelectTemplateExecute(TRenderPassTarget& pass, const QString& FWorkDir, QLabel* lblShow) {
  const QString T = FWorkDir + QStringLiteral("Preview");
  const ScratchFolder scratch(T);
  RenderPagesForViewer(T, pass, TRenderPassKind::Preview);
  if (lblShow) lblShow->clear();
  FreeProgressWindow();
  TfrmPreview form(FWorkDir, pass.MainWindow);
  form.exec();
}
