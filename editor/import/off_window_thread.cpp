#include "editor/import/off_window_thread.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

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
                        const std::function<bool()>& cancelled)
{
    // The job's own exceptions are carried over by hand: a future keeps only QExceptions. The
    // slot is shared with the job, which may outlive this call when the wait is given up.
    auto failure = std::make_shared<std::exception_ptr>();
    void* const handover = failure.get();
    HandedOver(handover);
    const QFuture<void> future = QtConcurrent::run([job = std::move(job), failure, handover] {
        TakenOver(handover);
        try {
            job();
        } catch (...) {
            *failure = std::current_exception();
        }
        HandedOver(handover);
    });
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    const auto over = [&] { return future.isFinished() || (cancelled && cancelled()); };
    const auto look = [&] {
        if (over())
            loop.quit();
    };
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, look);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        if (tick)
            tick();
        look();
    });
    watcher.setFuture(future);
    ticker.start(tickMs);
    // A quit asked for before exec() starts would be lost, so every round looks first.
    while (!over())
        loop.exec();
    ticker.stop();
    if (!future.isFinished())
        return false;
    TakenOver(handover);
    if (tick)
        tick();
    if (*failure)
        std::rethrow_exception(*failure);
    return true;
}
