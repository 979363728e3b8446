#include "editor/import/off_window_thread.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

bool RunOffWindowThread(std::function<void()> job, const std::function<void()>& tick, int tickMs,
                        const std::function<bool()>& cancelled)
{
    // The job's own exceptions are carried over by hand: a future keeps only QExceptions. The
    // slot is shared with the job, which may outlive this call when the wait is given up.
    auto failure = std::make_shared<std::exception_ptr>();
    const QFuture<void> future = QtConcurrent::run([job = std::move(job), failure] {
        try {
            job();
        } catch (...) {
            *failure = std::current_exception();
        }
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
    if (tick)
        tick();
    if (*failure)
        std::rethrow_exception(*failure);
    return true;
}
