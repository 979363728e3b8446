#include "editor/jobs/page_pool.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

enum TPageState : int { kPending = 0, kDone = 1, kFailed = 2 };

}  // namespace

struct TPagePool::TShared {
  explicit TShared(int Count, std::function<void(int)> Work)
      : Work(std::move(Work)), States(std::size_t(Count)), Errors(std::size_t(Count)) {}

  const std::function<void(int)> Work;
  // Written once by the page's thread, with its error before it; read by the creating thread.
  std::vector<std::atomic<int>> States;
  std::vector<QString> Errors;
  std::atomic<bool> Cancelled{false};

  std::mutex Lock;
  // Finished pages not yet handed over, and whether a hand-over is queued that has not yet
  // taken them.
  std::vector<int> Finished;
  bool Queued = false;

  // True when the caller is to queue a hand-over.
  bool Add(int Page) {
    const std::lock_guard<std::mutex> Hold(Lock);
    Finished.push_back(Page);
    return !std::exchange(Queued, true);
  }
  std::vector<int> TakeAll() {
    const std::lock_guard<std::mutex> Hold(Lock);
    Queued = false;
    return std::exchange(Finished, {});
  }
};

TPagePool::TPagePool(int Count, std::function<void(int Page)> Work, std::function<void(int Page)> PageDone)
    : FShared(std::make_shared<TShared>(std::max(Count, 0), std::move(Work))),
      FPageDone(std::move(PageDone)),
      FNotifier(std::make_unique<QObject>()),
      FThreads(std::make_unique<QThreadPool>()) {
  QObject* Notifier = FNotifier.get();
  for (int Page = 0; Page < this->Count(); ++Page) {
    FThreads->start([this, Shared = FShared, Notifier, Page] {
      if (Shared->Cancelled) return;
      int State = kDone;
      try {
        Shared->Work(Page);
      } catch (const std::exception& Error) {
        Shared->Errors[std::size_t(Page)] = QString::fromUtf8(Error.what());
        State = kFailed;
      } catch (...) {
        Shared->Errors[std::size_t(Page)] = QStringLiteral("page %1 failed").arg(Page + 1);
        State = kFailed;
      }
      Shared->States[std::size_t(Page)].store(State, std::memory_order_release);
      // The notifier outlives every page (the destructor waits for them), and a call still
      // queued when it goes is dropped with it.
      if (Shared->Add(Page))
        QMetaObject::invokeMethod(
            Notifier, [this] { HandOver(); }, Qt::QueuedConnection);
    });
  }
}

TPagePool::~TPagePool() {
  FShared->Cancelled = true;
  FThreads->clear();
  FThreads->waitForDone();
}

int TPagePool::Count() const { return int(FShared->States.size()); }

bool TPagePool::Finished(int Page) const {
  return FShared->States.at(std::size_t(Page)).load(std::memory_order_acquire) != kPending;
}

void TPagePool::HandOver() {
  const std::vector<int> Pages = FShared->TakeAll();
  if (FPageDone)
    for (const int Page : Pages) FPageDone(Page);
}

void TPagePool::ThrowIfFailed(int Page) const {
  if (FShared->States.at(std::size_t(Page)).load(std::memory_order_acquire) == kFailed)
    throw std::runtime_error(FShared->Errors[std::size_t(Page)].toStdString());
}
