#include "editor/publish/page_render_jobs.h"

#include "editor/book/user_config_rules.h"
#include "editor/publish/render_page_image.h"
#include "editor/publish/thumbnail.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_document.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

lc::TStepItems DetachedStep(const lc::TStepItems& step)
{
    lc::TStepItems copy = step;
    copy.ClearVects();
    for (const std::shared_ptr<lc::TvectItem>& item : step.FVectList)
        copy.AddVect(std::make_shared<lc::TvectItem>(*item));
    return copy;
}

TPageResult RenderPageJob(const TPageJob& job, QImage& buffer)
{
    lc::LoadPictureInto(job.Picture, buffer);
    lc::VectDocument view;
    view.templateObject() = job.Template;
    // The view holds the only reference, so the objects are painted without a copy.
    view.setPicture(std::exchange(buffer, QImage()));
    // Blur objects take their pictures from the page as loaded.
    job.Step.ApplyToVect(view);
    // The thumbnail shows the page picture itself, so it is made before the objects are
    // painted into that same picture.
    const QSize thumbnail = WriteThumbnail(view.picture(), job.Picture, job.ThumbFolder);
    buffer = RenderPageImage(view, job.PageTarget);
    QSize picture;
    try {
        picture = user_config::PictureSize(job.Picture);
    } catch (const std::runtime_error&) {
    }
    return {thumbnail, picture};
}

struct TPageRenderer::TBuffers {
    std::mutex Lock;
    std::vector<QImage> Free;

    QImage Take()
    {
        const std::lock_guard<std::mutex> hold(Lock);
        if (Free.empty())
            return {};
        QImage buffer = std::move(Free.back());
        Free.pop_back();
        return buffer;
    }
    void Give(QImage buffer)
    {
        const std::lock_guard<std::mutex> hold(Lock);
        Free.push_back(std::move(buffer));
    }
};

struct TPageRenderer::TFinished {
    std::mutex Lock;
    std::vector<int> Pages;
    // A hand-over is queued on the creating thread and has not yet taken `Pages`.
    bool Queued = false;

    // True when the caller is to queue a hand-over.
    bool Add(int page)
    {
        const std::lock_guard<std::mutex> hold(Lock);
        Pages.push_back(page);
        return !std::exchange(Queued, true);
    }
    std::vector<int> TakeAll()
    {
        const std::lock_guard<std::mutex> hold(Lock);
        Queued = false;
        return std::exchange(Pages, {});
    }
};

TPageRenderer::TPageRenderer(std::vector<TPageJob> jobs, std::function<void(int page)> pageDone)
    : FPool(std::make_unique<QThreadPool>())
    , FNotifier(std::make_unique<QObject>())
    , FPageDone(std::move(pageDone))
    , FJobs(std::make_shared<const std::vector<TPageJob>>(std::move(jobs)))
    , FCancelled(std::make_shared<std::atomic<bool>>(false))
    , FBuffers(std::make_shared<TBuffers>())
    , FFinished(std::make_shared<TFinished>())
{
    FResults.reserve(FJobs->size());
    QObject* notifier = FNotifier.get();
    for (std::size_t i = 0; i < FJobs->size(); ++i) {
        FResults.push_back(QtConcurrent::run(FPool.get(), [this, notifier, jobs = FJobs, cancelled = FCancelled,
                                                           buffers = FBuffers, finished = FFinished,
                                                           i]() -> TOutcome {
            if (*cancelled)
                return {{}, QStringLiteral("cancelled")};
            TOutcome outcome;
            QImage buffer = buffers->Take();
            try {
                outcome = {RenderPageJob(jobs->at(i), buffer), QString()};
            } catch (const std::exception& error) {
                outcome = {{}, QString::fromUtf8(error.what())};
            }
            buffers->Give(std::move(buffer));
            // The notifier outlives every page (the destructor waits for them), and a call
            // still queued when it goes is dropped with it.
            if (FPageDone && finished->Add(int(i)))
                QMetaObject::invokeMethod(notifier, [this, finished] {
                    for (const int page : finished->TakeAll())
                        FPageDone(page);
                }, Qt::QueuedConnection);
            return outcome;
        }));
    }
}

TPageRenderer::~TPageRenderer()
{
    *FCancelled = true;
    for (QFuture<TOutcome>& result : FResults)
        result.waitForFinished();
}

TPageResult TPageRenderer::Result(int index)
{
    const QFuture<TOutcome>& result = FResults.at(std::size_t(index));
    if (!result.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<TOutcome> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(result);
        loop.exec();
    }
    const TOutcome outcome = result.result();
    if (!outcome.Error.isEmpty())
        throw std::runtime_error(outcome.Error.toStdString());
    return outcome.Sizes;
}
