#pragma once

#include <functional>

// Runs `job` on a worker thread while the calling window thread keeps handling its events
// (repaints, the progress window, timers), and returns once the job has ended. `tick`, when
// set, runs on the calling thread every `tickMs` milliseconds meanwhile, so a job can show
// its progress without touching widgets itself. An exception of the job leaves this call
// as it was thrown. Keeping the user's commands away meanwhile is the caller's part.
void RunOffWindowThread(const std::function<void()>& job, const std::function<void()>& tick = {},
                        int tickMs = 50);
