#include "editor/import/off_window_thread.h"

#include "platform/worker_job.h"

#include <QEventLoop>
#include <QTimer>

bool RunOffWindowThread(std::function<void()> job, const std::function<void()>& tick, int tickMs,
                        const std::function<bool()>& cancelled)
{
    // The loop outlives the job's handle, which is released (its notice dropped) when the
    // wait is given up; a job that ended wakes the loop at once.
    QEventLoop loop;
    platform::WorkerJob worker([job = std::move(job)](const std::atomic<bool>&) { job(); }, &loop,
                               [&loop] { loop.quit(); });
    const auto over = [&] { return worker.Finished() || (cancelled && cancelled()); };
    const auto look = [&] {
        if (over())
            loop.quit();
    };
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &loop, [&] {
        if (tick)
            tick();
        look();
    });
    ticker.start(tickMs);
    // A quit asked for before exec() starts would be lost, so every round looks first.
    while (!over())
        loop.exec();
    ticker.stop();
    if (!worker.Finished()) {
        worker.Release();
        return false;
    }
    if (tick)
        tick();
    worker.Wait();
    return true;
}
