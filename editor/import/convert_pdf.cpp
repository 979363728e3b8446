#include "editor/import/convert_pdf.h"

#include "common/text_helpers.h"
#include "editor/import/command_block.h"
#include "editor/import/page_images.h"
#include "editor/import/progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

#include <exception>
#include <memory>

namespace {

// The editor's fixed settings for the renderer: JPEG quality 100 at 125 dots per inch,
// smoothed.
constexpr int kQuality = 100;
constexpr int kResolution = 125;
constexpr int kSmoothing = 1;

// The pages First .. Last in order.
struct TPageList {
    int First;
    int Last;
    int Count() const { return Last >= First ? Last - First + 1 : 0; }
    int At(int Index) const { return First + Index; }
};

}  // namespace

void ConvertPdf(const QString& PdfPath, const TConvertPdfContext& Context)
{
    if (common::LowerTrim(PdfPath.toStdString()).empty())
        return;
    // While pending events are handled between pages, nothing may start a second import or
    // free the book under this one.
    const TCommandBlock Block(Context.MainWindow);
    try {
        const int N = Context.PageCount ? Context.PageCount(PdfPath) : 0;
        // The page list 1 .. N is walked, not stored: N comes from the file, and a file
        // that claims billions of pages must not take the editor's memory.
        const TPageList PageList{1, N};

        const QPointer<TfrmProgress> Progress = ObtainProgressWindow(Context.MainWindow);
        Progress->FCancelled = false;
        Progress->show();
        Progress->pbImport->setMaximum(N);
        Progress->pbImport->setMinimum(0);
        Progress->pbImport->setValue(0);

        // Pictures an earlier conversion left behind must not pass for pages of this one.
        RemovePagePictures(Context.NormalPicDir);
        auto Connector = std::make_unique<TPDFToImageConnector>(QStringLiteral("qvl"), true, 0, 2, QString(),
                                                                kQuality, Context.RendererPath, Context.Timeouts);
        Connector->StartProcessor();
        Connector->OpenDocument(PdfPath, Context.NormalPicDir, kResolution, kSmoothing);

        for (int i = 0; i < PageList.Count(); ++i) {
            const int p = PageList.At(i);
            if (p < 1 || p > N)
                continue;
            Connector->RenderPage(p, false);
            // The user's close of the progress window is seen when events were handled after
            // the previous page; the window stays, hidden, for the next job.
            if (!Progress || Progress->FCancelled) {
                Connector->EndJob();
                return;
            }
            Progress->pbImport->setValue(i + 1);
            Progress->lblCaption->setText(QStringLiteral("page %1 of %2").arg(i + 1).arg(N));
            QCoreApplication::processEvents();
        }

        FreeProgressWindow();
        Connector->EndJob();
    } catch (const std::exception&) {
        // Ends quietly; the connector has already stopped its renderer on the way out. The
        // progress window must not stay on screen over a job that is over.
        if (TfrmProgress* Progress = frmProgress())
            Progress->hide();
    }
}
