#pragma once

#include <functional>
#include <memory>

class QObject;
class QThreadPool;

// The page pool: one piece of work per page of a book, done side by side on threads of its
// own, with the creating thread told as pages finish. It is the one pool for page-parallel
// work (the pages of a rendering pass, the thumbnails of imported pages); a single job away
// from the window goes through platform::WorkerJob instead. Its threads are its own so that
// the shared pool stays free for the work Qt itself spreads over threads, such as painting
// the window, which would otherwise wait behind every page of the book.
//
// The work runs away from the window thread: it must not touch widgets or the book, and
// leaves each page's result where the creator reads it once the page is Finished. Going away
// is the pool's only cancel: pages not yet started are dropped, and the destructor returns
// only when no page's work runs any more.
class TPagePool {
 public:
  // Work(page) for page = 0 .. Count - 1, started in that order; what it throws is the page's
  // error. PageDone, when set, is called on the creating thread for every finished page, in
  // the order they finish; pages that finish while that thread is busy are handed over
  // together, so it is woken once for them rather than once a page.
  TPagePool(int Count, std::function<void(int Page)> Work, std::function<void(int Page)> PageDone = {});
  ~TPagePool();
  TPagePool(const TPagePool&) = delete;
  TPagePool& operator=(const TPagePool&) = delete;

  int Count() const;
  // The page's work has ended; what it left is there to read. A wait for it handles the
  // window's events until it answers true (TModalJob::WaitUntil): the pool hands each finished
  // page over to the creating thread, so the wait sees it at once.
  bool Finished(int Page) const;
  // For a Finished page: throws its error as std::runtime_error when its work failed.
  void ThrowIfFailed(int Page) const;

 private:
  void HandOver();

  struct TShared;
  std::shared_ptr<TShared> FShared;
  std::function<void(int)> FPageDone;
  // Receives the pages' ends on the creating thread; it goes only after every page has stopped.
  std::unique_ptr<QObject> FNotifier;
  std::unique_ptr<QThreadPool> FThreads;
};
