#pragma once

#include "editor/book/step_items.h"
#include "editor/jobs/page_pool.h"
#include "platform/vector/vect_object.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// One page of a rendering pass, copied out of the book so that it can be done away from
// the main thread while the user still sees the editor.
struct TPageJob {
  QString Picture;      // the page picture
  QString PageTarget;   // where its flattened picture goes
  QString ThumbFolder;  // where its thumbnail goes
  // The page's objects (copies of its items) and the editor view's template object
  // they are made from, so the page looks as it does in the editor.
  lc::TStepItems Step;
  lc::VectObject Template;
};

// A copy of a step whose items are copies too: the book's own items stay with the main
// thread.
lc::TStepItems DetachedStep(const lc::TStepItems& step);

// What a rendered page tells the viewer configuration: its thumbnail's size, and the page
// picture's size as that configuration reads it (read here, beside the page, rather than
// for every page after the last; empty when it cannot be read, so that the configuration
// reads it again and says why).
struct TPageResult {
  QSize Thumbnail;
  QSize Picture;
};

// Renders one page: the picture with its objects burnt in, and the thumbnail. Returns
// its sizes; throws std::runtime_error (or ConversionError for an object
// with a broken number) when the page cannot be done. `buffer` is the page picture's
// memory, handed from page to page so that a pass does not fault in fresh memory for
// every page; it may be empty.
TPageResult RenderPageJob(const TPageJob& job, QImage& buffer);

// Renders pages side by side on the page pool (TPagePool) and hands the results back in page
// order, so that whatever follows from them (thumbnail lines) keeps the order of the page
// list. `pageDone`, when set, is called on the creating thread for every finished page,
// in the order they finish, with the page's index, so progress shows what is on disk.
// Pages that finish while the thread is busy are handed over together, so the thread is
// woken once for them rather than once a page. The renderer owns its copies of the pages;
// going away is its only cancel (pages not yet started are dropped), and it joins every page
// that was started before it goes. It never waits itself: its creator waits for a page until
// Finished (TModalJob::WaitUntil), each finished page being handed over to the creating thread.
class TPageRenderer {
 public:
  explicit TPageRenderer(std::vector<TPageJob> jobs, std::function<void(int page)> pageDone = {});
  TPageRenderer(const TPageRenderer&) = delete;
  TPageRenderer& operator=(const TPageRenderer&) = delete;

  int Count() const { return FPool.Count(); }
  bool Finished(int index) const { return FPool.Finished(index); }
  // The sizes of a Finished page; rethrows the page's error as std::runtime_error.
  TPageResult Result(int index) const;

 private:
  std::shared_ptr<const std::vector<TPageJob>> FJobs;
  // Page pictures no longer in use, taken up again by the next page a worker renders.
  struct TBuffers;
  std::shared_ptr<TBuffers> FBuffers;
  std::shared_ptr<std::vector<TPageResult>> FResults;
  // Last, so that it goes first: no page is being written any more when the rest goes, and
  // the folders can safely be removed after an error.
  TPagePool FPool;
};
