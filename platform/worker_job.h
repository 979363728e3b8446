#pragma once

#include <atomic>
#include <functional>
#include <memory>

class QObject;

namespace platform {

// One job run away from the calling thread, on a thread of the process's shared pool
// (QThreadPool::globalInstance()), so that the program's end waits for every job it started.
// Everything in the editor that leaves the window thread starts here, either directly or
// through a helper built on it; only page-parallel work (the page pool) has a pool of its own.
//
// Ownership: the handle owns the job. The job's body, its stop flag, its failure and its end
// are shared with the pool's thread, so a released handle leaves a job that still runs to its
// end on its own; such a body must then own everything it uses.
// Cancel: RequestStop() sets the flag the body is handed; nothing else interrupts it, so a body
// that can end early looks at the flag where it can. Release() gives the job up without a stop.
// Join: Wait() blocks until the body has ended and throws what it threw. A job no thread has
// taken up yet when Wait() starts runs on the waiting thread instead, so a wait never waits for
// a free thread of the pool (jobs that wait for jobs cannot starve it). The destructor, and a
// new job moved over a held one, drop the held job if no thread has taken it up yet, else ask
// it to stop and wait for it; its failure is dropped.
// End notice: `ended`, when given, runs on `receiver`'s thread through its event loop after
// the body has ended, unless the handle was released or destroyed before it ran; a wait leaves
// it on its way, so it may come after Wait() has returned. The receiver must outlive the handle.
class WorkerJob {
 public:
  using Body = std::function<void(const std::atomic<bool>& stop)>;

  WorkerJob() noexcept;
  explicit WorkerJob(Body body, QObject* receiver = nullptr, std::function<void()> ended = {});
  ~WorkerJob();
  WorkerJob(WorkerJob&& other) noexcept;
  WorkerJob& operator=(WorkerJob&& other) noexcept;
  WorkerJob(const WorkerJob&) = delete;
  WorkerJob& operator=(const WorkerJob&) = delete;

  // Whether a job is held: started and neither waited for nor released.
  bool Holds() const { return FState != nullptr; }
  // Whether the held job's body has ended (true when none is held).
  bool Finished() const;
  void RequestStop();
  // Afterwards no job is held.
  void Wait();
  void Release();

 private:
  struct State;
  std::shared_ptr<State> FState;
};

}  // namespace platform
