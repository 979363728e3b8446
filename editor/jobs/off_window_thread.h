#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Runs `job` on a worker thread while the calling window thread keeps handling its events
// (repaints, the progress window, timers; the wait is platform::HandleEventsUntil), and
// returns true once the job has ended. The editor's modal jobs wait this way through
// TModalJob::RunBeside (editor/jobs/modal_job.h). `tick`,
// when set, runs on the calling thread every `tickMs` milliseconds meanwhile, so a job can
// show its progress without touching widgets itself. An exception of the job leaves this call
// as it was thrown. Keeping the user's commands away meanwhile is the caller's part.
// With `cancelled` set, the wait is given up, returning false, as soon as it answers true (it
// is asked at least every `tickMs`); such a job still runs to its end on its thread, so it
// must then own everything it uses. The job is a platform::WorkerJob, released when given up
// on: the program's end still waits for it.
bool RunOffWindowThread(std::function<void()> job, const std::function<void()>& tick = {}, int tickMs = 50,
                        const std::function<bool()>& cancelled = {});

// The same for a job with a result that can be told to stop, given up on, with nothing, as soon
// as `cancelled` answers true. The job is then told to stop through the flag it is handed, so
// that it does not run on for long after (nor keep the program waiting for it when it ends);
// `job` must own everything it uses, since it may end after this call.
template <class T>
std::optional<T> RunOffWindowThread(std::function<T(const std::atomic<bool>& Stop)> job,
                                    const std::function<bool()>& cancelled) {
  auto result = std::make_shared<std::optional<T>>();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  if (!RunOffWindowThread([job = std::move(job), result, stop] { *result = job(*stop); }, {}, 50, cancelled)) {
    stop->store(true);
    return std::nullopt;
  }
  return std::move(*result);
}
