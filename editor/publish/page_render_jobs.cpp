/*
 * Renders book pages on worker threads. DetachedStep makes copies that can be handed over,
 * RenderPageJob does one page, and TPageRenderer spreads the jobs over a TPagePool. The jobs, a
 * pool of reusable page pictures and one result per page are held by shared pointers that the
 * workers' function also holds. Each worker writes only its own page's result slot, and Result
 * reads a slot only after the pool reports that page finished.
 */
#include "editor/publish/page_render_jobs.h"

#include "editor/book/user_config_rules.h"
#include "editor/publish/render_page_image.h"
#include "editor/publish/thumbnail.h"
#include "platform/imaging/picture_file.h"
#include "platform/vector/vect_document.h"

#include <QScopeGuard>

#include <mutex>
#include <stdexcept>
#include <utility>

lc::TStepItems DetachedStep(const lc::TStepItems& step) {
  lc::TStepItems copy = step;
  // The copy's items would still be the book's own, so they are swapped for fresh copies of each.
  copy.ClearVects();
  for (const std::shared_ptr<lc::TvectItem>& item : step.FVectList)
    copy.AddVect(std::make_shared<lc::TvectItem>(*item));
  return copy;
}

TPageResult RenderPageJob(const TPageJob& job, QImage& buffer) {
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
    // A picture size that cannot be read stays empty rather than failing the page.
    picture = user_config::PictureSize(job.Picture);
  } catch (const std::runtime_error&) {
  }
  return {thumbnail, picture};
}

struct TPageRenderer::TBuffers {
  std::mutex Lock;
  std::vector<QImage> Free;

  // Answers an empty image when no page picture is free.
  QImage Take() {
    const std::lock_guard<std::mutex> hold(Lock);
    if (Free.empty()) return {};
    QImage buffer = std::move(Free.back());
    Free.pop_back();
    return buffer;
  }
  void Give(QImage buffer) {
    const std::lock_guard<std::mutex> hold(Lock);
    Free.push_back(std::move(buffer));
  }
};

TPageRenderer::TPageRenderer(std::vector<TPageJob> jobs, std::function<void(int page)> pageDone)
    : FJobs(std::make_shared<const std::vector<TPageJob>>(std::move(jobs))),
      FBuffers(std::make_shared<TBuffers>()),
      FResults(std::make_shared<std::vector<TPageResult>>(FJobs->size())),
      FPool(
          int(FJobs->size()),
          [jobs = FJobs, buffers = FBuffers, results = FResults](int page) {
            QImage buffer = buffers->Take();
            // The picture goes back even when the page throws.
            const auto giveBack = qScopeGuard([&] { buffers->Give(std::move(buffer)); });
            (*results)[std::size_t(page)] = RenderPageJob(jobs->at(std::size_t(page)), buffer);
          },
          std::move(pageDone)) {}

TPageResult TPageRenderer::Result(int index) const {
  if (!FPool.Finished(index)) throw std::logic_error("a page's result was asked for before the page was finished");
  // A finished page that failed throws here instead of answering.
  FPool.ThrowIfFailed(index);
  return FResults->at(std::size_t(index));
}
