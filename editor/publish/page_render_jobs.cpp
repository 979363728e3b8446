#include "editor/publish/page_render_jobs.h"

#include "editor/publish/render_page_image.h"
#include "editor/publish/thumbnail.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_document.h"

#include <QtConcurrent/QtConcurrentRun>

#include <exception>
#include <stdexcept>

lc::TStepItems DetachedStep(const lc::TStepItems& step)
{
    lc::TStepItems copy = step;
    copy.ClearVects();
    for (const std::shared_ptr<lc::TvectItem>& item : step.FVectList)
        copy.AddVect(std::make_shared<lc::TvectItem>(*item));
    return copy;
}

QSize RenderPageJob(const TPageJob& job)
{
    lc::VectDocument view;
    view.templateObject() = job.Template;
    view.setPicture(lc::LoadPicture(job.Picture));
    job.Step.ApplyToVect(view);
    RenderPageImage(view, job.PageTarget);
    // The thumbnail shows the page picture itself, which is already in memory.
    return WriteThumbnail(view.picture(), job.Picture, job.ThumbFolder);
}

TPageRenderer::TPageRenderer(std::vector<TPageJob> jobs)
    : FJobs(std::make_shared<const std::vector<TPageJob>>(std::move(jobs)))
    , FCancelled(std::make_shared<std::atomic<bool>>(false))
{
    FResults.reserve(FJobs->size());
    for (std::size_t i = 0; i < FJobs->size(); ++i) {
        FResults.push_back(QtConcurrent::run([jobs = FJobs, cancelled = FCancelled, i]() -> TOutcome {
            if (*cancelled)
                return {QSize(), QStringLiteral("cancelled")};
            try {
                return {RenderPageJob(jobs->at(i)), QString()};
            } catch (const std::exception& error) {
                return {QSize(), QString::fromUtf8(error.what())};
            }
        }));
    }
}

TPageRenderer::~TPageRenderer()
{
    *FCancelled = true;
    for (QFuture<TOutcome>& result : FResults)
        result.waitForFinished();
}

QSize TPageRenderer::Result(int index)
{
    const TOutcome outcome = FResults.at(std::size_t(index)).result();
    if (!outcome.Error.isEmpty())
        throw std::runtime_error(outcome.Error.toStdString());
    return outcome.Thumbnail;
}
