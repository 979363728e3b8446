#include "editor/import/add_page_images.h"

#include "editor/book/step_items.h"
#include "editor/book/step_list.h"
#include "editor/import/page_images.h"
#include "editor/jobs/modal_job.h"
#include "editor/jobs/page_pool.h"
#include "platform/thumbs/thumb_list_view.h"

#include <QElapsedTimer>
#include <QImage>

#include <memory>
#include <vector>

namespace {

// How long the window thread puts pages into the list before it lets its events through.
constexpr int kTurnMs = 20;
// How often a wait for the next thumbnail looks whether the user cancelled.
constexpr int kStopPollMs = 50;

// Runs on the page pool: the picture read once, scaled to the list's box as it is read, as the
// list reads its own thumbnails. A picture that cannot be read still becomes a page, with an
// empty thumbnail.
QImage PageThumbnail(const QString& Path, QSize Box) { return lc::LoadThumbPicture(Path, Box); }

void AddPage(const QString& FileName, QImage Thumbnail, TPageImagesTarget& Target) {
  auto Step = std::make_shared<lc::TStepItems>();
  Step->FPath = FileName;
  Step->FPlayName.clear();
  Step->FPlayTime = 0;
  Step->FEffectIndex = 1;
  Step->FRetainTime = 3;
  Step->FTransitionTime = 2;
  Step->FDescription = Target.Description;

  Target.ievMleft.appendImage(QString());
  const int k = Target.ievMleft.imageCount() - 1;
  lc::ThumbItem& Thumb = Target.ievMleft.item(k);
  Thumb.picture = std::move(Thumbnail);
  Target.FStepList.AddStep(Step);
  Thumb.fileName = FileName;
  Thumb.infoText = QStringLiteral("page %1").arg(k + 1).trimmed();
}

}  // namespace

int AddPageImages(const QStringList& Files, TPageImagesTarget& Target) {
  TModalJob Job;
  return AddPageImages(Files, Target, Job);
}

int AddPageImages(const QStringList& Files, TPageImagesTarget& Target, TModalJob& Job) {
  QStringList Pictures;
  for (const QString& FileName : Files)
    if (IsPageImageFile(FileName)) Pictures << FileName;
  const int Count = int(Pictures.size());
  const lc::ThumbGeometry& Geometry = Target.ievMleft.thumbGeometry();
  const QSize ThumbBox(Geometry.thumbWidth, Geometry.thumbHeight);
  const auto Stopped = [&Target] { return Target.Stopped && Target.Stopped(); };

  // Written by the pool's threads, each entry by its page alone; read here once it is finished.
  auto Thumbnails = std::make_shared<std::vector<QImage>>(std::size_t(Count));
  int Added = 0;
  bool Adding = false;
  bool Again = false;
  // Receives the rest of a long run of finished pages on the next turn of the event loop.
  QObject NextTurn;
  std::function<void()> TakeFinished;
  TPagePool Pool(
      Count,
      [Pictures, ThumbBox, Thumbnails](int Page) {
        (*Thumbnails)[std::size_t(Page)] = PageThumbnail(Pictures.at(Page), ThumbBox);
      },
      [&TakeFinished](int) { TakeFinished(); });
  // The pages go in in order: each finished run from the next page to add, for a short while
  // at a time, so that the window draws them and answers the user in between.
  TakeFinished = [&] {
    if (Adding) {
      // The window's part below let events through; the run goes on when it returns.
      Again = true;
      return;
    }
    Adding = true;
    do {
      Again = false;
      const int Before = Added;
      QElapsedTimer Turn;
      Turn.start();
      while (Added < Count && Pool.Finished(Added) && !Stopped()) {
        AddPage(Pictures.at(Added), std::move((*Thumbnails)[std::size_t(Added)]), Target);
        ++Added;
        if (Turn.elapsed() >= kTurnMs && Added < Count && Pool.Finished(Added)) {
          QMetaObject::invokeMethod(
              &NextTurn, [&TakeFinished] { TakeFinished(); }, Qt::QueuedConnection);
          break;
        }
      }
      if (Added > Before && Target.PagesAdded) Target.PagesAdded(Added);
    } while (Again);
    Adding = false;
  };
  TakeFinished();
  Job.WaitUntil([&] { return Added == Count || Stopped(); }, kStopPollMs);

  Target.ievMleft.viewport()->update();
  if (Target.AfterAdding) Target.AfterAdding();
  return Added;
}
