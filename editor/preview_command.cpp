/*
 * Renders the pages into a Preview folder in the working folder, then shows the preview dialog
 * modally. The ScratchFolder object holds that folder until the dialog closes and the function
 * returns.
 */
#include "editor/preview_command.h"

#include "editor/import/progress_window.h"
#include "editor/preview_form.h"
#include "editor/publish/render_pass.h"
#include "editor/scratch_folder.h"

#include <QLabel>

void actSelectTemplateExecute(TRenderPassTarget& pass, const QString& FWorkDir, QLabel* lblShow)
{
    const QString T = FWorkDir + QStringLiteral("Preview");
    const ScratchFolder scratch(T);
    RenderPagesForViewer(T, pass, TRenderPassKind::Preview);
    if (lblShow)
        lblShow->clear();
    FreeProgressWindow();
    TfrmPreview form(FWorkDir, pass.MainWindow);
    form.exec();
}
