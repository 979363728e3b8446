#include "editor/preview_command.h"

#include "common/folder_tree.h"
#include "editor/import/progress_window.h"
#include "editor/preview_form.h"
#include "editor/publish/render_pass.h"

#include <QDir>
#include <QLabel>

namespace {

// The preview's folder is scratch: it goes when the command ends, however it ends.
class ScratchFolder {
public:
    explicit ScratchFolder(QString path) : FPath(std::move(path)) {}
    ~ScratchFolder()
    {
        if (QDir(FPath).exists())
            common::DeleteFolderTree(FPath.toStdString());
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

private:
    QString FPath;
};

}  // namespace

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
