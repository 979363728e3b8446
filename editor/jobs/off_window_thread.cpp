#include "editor/jobs/off_window_thread.h"

#include "platform/event_wait.h"
#include "platform/worker_job.h"

#include <QObject>

#include <memory>

namespace {

// Qt's thread pool hands the job over, and reports its end, through locks that a thread
// sanitizer cannot see when Qt itself is not built with it; said here, what the job reads
// from before its start and what is read from it after its end are not taken for races.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define LEAFCAST_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define LEAFCAST_THREAD_SANITIZER 1
#endif
#ifdef LEAFCAST_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
void HandedOver(void* token) { __tsan_release(token); }
void TakenOver(void* token) { __tsan_acquire(token); }
#else
void HandedOver(void*) {}
void TakenOver(void*) {}
#endif

}  // namespace

bool RunOffWindowThread(std::function<void()> job, const std::function<void()>& tick, int tickMs,
                        const std::function<bool()>& cancelled) {
  // The token is shared with the job, which may outlive this call when the wait is given up.
  const auto token = std::make_shared<char>();
  void* const handover = token.get();
  HandedOver(handover);
  // The job's end notice only wakes the window thread, whose wait then looks at once. Its
  // receiver outlives the job's handle, which is released (its notice dropped) when the wait
  // is given up.
  QObject wakeUp;
  platform::WorkerJob worker(
      [job = std::move(job), token, handover](const std::atomic<bool>&) {
        TakenOver(handover);
        job();
        HandedOver(handover);
      },
      &wakeUp, [] {});
  platform::HandleEventsUntil([&] { return worker.Finished() || (cancelled && cancelled()); },
                              std::chrono::milliseconds(tickMs), tick);
  if (!worker.Finished()) {
    worker.Release();
    return false;
  }
  TakenOver(handover);
  if (tick) tick();
  worker.Wait();
  return true;
}
