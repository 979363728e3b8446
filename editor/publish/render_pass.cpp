#include "editor/publish/render_pass.h"

#include "common/paths.h"
#include "common/safe_format.h"
#include "common/ui_strings.h"
#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/book/user_config_writer.h"
#include "editor/import/command_block.h"
#include "editor/import/progress_window.h"
#include "editor/publish/copy_file_attachments.h"
#include "editor/import/off_window_thread.h"
#include "editor/publish/page_render_jobs.h"
#include "editor/publish/publish_names.h"
#include "editor/publish/thumbnail.h"
#include "editor/publish/wait_cursor.h"
#include "platform/atomic_file.h"
#include "platform/vector/vect_view.h"
#include "platform/worker_job.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kProgressCaption = 37;

QString Joined(const QString& folder, const QString& name)
{
    return QString::fromStdString(common::AddBackslash(folder.toStdString())) + name;
}

// Installed files are copied over what is there; a missing one leaves the target missing.
// A default the program folder lacks is left out; one that cannot be placed ends the run.
void CopyReplacing(const QString& source, const QString& target)
{
    if (!QFile::exists(source))
        return;
    if (const std::string failure = platform::CopyFileContents(QFile::encodeName(source).toStdString(),
                                                              QFile::encodeName(target).toStdString());
        !failure.empty())
        throw std::runtime_error(failure);
}

QString ProgressCaption(const QString& picture, int count)
{
    const std::string name = common::FileNameNoExt(picture.toStdString());
    return QString::fromStdString(common::FormatText(
        common::UiStrings.at(kProgressCaption), {name, std::int64_t{count}}));
}

// Step 3, first half: every page's job, in page-list order, with the step it belongs to.
std::vector<TPageJob> PageJobs(const QString& normalPicDir, const TRenderPassTarget& t,
                               std::vector<std::shared_ptr<lc::TStepItems>>& steps)
{
    std::vector<TPageJob> jobs;
    const lc::VectObject& templateObject = t.ievPreview.document().templateObject();
    for (std::size_t i = 0; i < t.PageList.size(); ++i) {
        const QString F = t.PageList[i].fileName;
        if (F.isEmpty())
            throw std::runtime_error("Page " + std::to_string(i + 1) + " of the book has no picture.");
        std::shared_ptr<lc::TStepItems> step = t.FindStep(F);
        if (!step)
            throw std::runtime_error("The page picture " + F.toStdString() + " belongs to no page of the book.");
        steps.push_back(step);
        jobs.push_back(TPageJob{F, Joined(normalPicDir, QString::fromStdString(common::ExtractFileName(F.toStdString()))),
                                t.FModePicDir, DetachedStep(*step), templateObject});
    }
    return jobs;
}

// After the pass the editor view shows the last page, as if it had been drawn there.
void ShowPage(lc::VectView& view, const QString& picture, const lc::TStepItems& step)
{
    view.document().removeAllObjects();
    view.loadPicture(picture);
    step.ApplyToVect(view.document());
    view.refresh();
}

// Steps 4 to 9: the attachments, the default logo and photo, the viewer configuration,
// the working sub-folders and, for a preview, the viewer. Touches no widget. `pictureSizes`
// holds each page picture's size as read beside its page.
void LayOutFiles(const QString& T, TRenderPassTarget& t, TRenderPassKind kind, const std::vector<QSize>& pictureSizes)
{
    // 4. - 6. Only the files the rows name go with the book, each under its own name: a
    // removed attachment or the project's own list must never reach a reader.
    const QString files = Joined(T, QStringLiteral("files"));
    const QString attachments = Joined(files, QStringLiteral("attachment"));
    if (!QDir().mkpath(attachments))
        throw std::runtime_error("Cannot create the folder " + attachments.toStdString());
    // The thumbnails, by far the most files, are final: they are copied beside the steps
    // before their own, and a failure there is still told in its place, the last. Whatever
    // ends the pass early waits for that copy first.
    QString thumbnailsFailure;
    platform::WorkerJob thumbnails([&t, files, &thumbnailsFailure](const std::atomic<bool>&) {
        thumbnailsFailure = t.CopyFolder(t.FModePicDir, files);
    });
    const std::vector<UserConfigAttachment> stored = CopyFileAttachments(t.Attachments, attachments, t.FAttachDir);
    for (const char* name : {"logo.jpg", "author.jpg"}) {
        const QString target = Joined(t.FLogoDir, QLatin1String(name));
        if (!QFile::exists(target))
            CopyReplacing(t.ProgramFolder + QStringLiteral("Default/") + QLatin1String(name), target);
    }

    // 7.
    UserConfigInput config = CollectUserConfigInput(t.PageList, t.FStepList, t.Settings, stored, t.FLogoDir);
    for (std::size_t i = 0; i < config.pages.size() && i < pictureSizes.size(); ++i)
        config.pages[i].pictureSize = pictureSizes[i];
    WriteUserConfig(Joined(t.FUserConfigDir, QStringLiteral("UserConfig.xml")), config, t.FThumbList);

    // 8. A book that lacks a narration or the viewer's configuration is no book.
    for (const QString& folder : {t.FMusicDir, t.FLogoDir, t.FUserConfigDir})
        if (const QString failure = t.CopyFolder(folder, files); !failure.isEmpty())
            throw std::runtime_error(failure.toStdString());
    thumbnails.Wait();
    if (!thumbnailsFailure.isEmpty())
        throw std::runtime_error(thumbnailsFailure.toStdString());

    // 9.
    if (kind == TRenderPassKind::Preview)
        CopyReplacing(t.ProgramFolder + QStringLiteral("Default/") + QLatin1String(kPresenterFileName),
                      Joined(T, QLatin1String(kPresenterFileName)));
}

void RunPass(const QString& T, TRenderPassTarget& t, TRenderPassKind kind)
{
    // 1.
    const QString normalPicDir = Joined(T, QStringLiteral("files/normalpic"));
    if (!QDir().mkpath(normalPicDir))
        throw std::runtime_error("Cannot create the folder " + normalPicDir.toStdString());

    // 2.
    const int count = int(t.PageList.size());
    const QPointer<TfrmProgress> progress = ObtainProgressWindow(t.MainWindow);
    progress->pbImport->setMinimum(0);
    progress->pbImport->setMaximum(count);
    progress->pbImport->setValue(0);
    progress->show();

    // 3. Pages are independent: they are rendered side by side, and taken in page order.
    // The bar counts the pages on disk, in whatever order they are finished.
    std::vector<std::shared_ptr<lc::TStepItems>> steps;
    int finished = 0;
    TPageRenderer renderer(PageJobs(normalPicDir, t, steps), [&](int page) {
        ++finished;
        // The user may have closed the progress window; the pass goes on without it.
        if (progress) {
            progress->lblCaption->setText(ProgressCaption(t.PageList[std::size_t(page)].fileName, count));
            progress->pbImport->setValue(finished);
        }
    });
    std::vector<QSize> pictureSizes;
    for (int i = 0; i < count; ++i) {
        const QString& F = t.PageList[std::size_t(i)].fileName;
        const TPageResult page = renderer.Result(i);
        t.FCurrentStep = steps[std::size_t(i)];
        t.FThumbList.append(ThumbLine(F, page.Thumbnail));
        pictureSizes.push_back(page.Picture);
        QCoreApplication::processEvents();
    }
    // 4. - 9. only move files and read the book; they run beside the window, which shows
    // the last page meanwhile (from the first round of the wait) and goes on drawing itself.
    bool shown = count == 0;
    const auto showLast = [&] {
        if (!std::exchange(shown, true))
            ShowPage(t.ievPreview, t.PageList.back().fileName, *t.FCurrentStep);
    };
    QTimer showTimer;
    showTimer.setSingleShot(true);
    QObject::connect(&showTimer, &QTimer::timeout, showLast);
    showTimer.start(0);
    std::exception_ptr failure;
    try {
        RunOffWindowThread([&] { LayOutFiles(T, t, kind, pictureSizes); });
    } catch (...) {
        failure = std::current_exception();
    }
    // The files may be in place (or a step failed) before the window had a round to spare.
    showTimer.stop();
    showLast();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace

void RenderPagesForViewer(const QString& T, TRenderPassTarget& target, TRenderPassKind kind)
{
    if (!target.FindStep || !target.CopyFolder)
        throw std::logic_error("RenderPagesForViewer needs the page lookup and the folder copy");
    // Pending events are handled after every page; nothing may change the book meanwhile.
    const TCommandBlock block(target.MainWindow);
    const WaitCursor cursor;
    try {
        RunPass(T, target, kind);
    } catch (...) {
        // Nobody is left to take the progress window down after an error.
        FreeProgressWindow();
        throw;
    }
}
