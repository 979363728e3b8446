#include "editor/publish/off_window_thread.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

void RunOffWindowThread(const std::function<void()>& job, const std::function<void()>& tick, int tickMs)
{
    std::exception_ptr failure;
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer ticker;
    if (tick) {
        QObject::connect(&ticker, &QTimer::timeout, &loop, tick);
        ticker.start(tickMs);
    }
    // The job's own exceptions are carried over by hand: a future keeps only QExceptions.
    watcher.setFuture(QtConcurrent::run([&job, &failure] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    // The watcher reports the end through the event loop, also for a job that is already done.
    loop.exec();
    watcher.waitForFinished();
    ticker.stop();
    if (tick)
        tick();
    if (failure)
        std::rethrow_exception(failure);
}
