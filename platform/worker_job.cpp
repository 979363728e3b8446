/*
 * Runs a body once on a thread of Qt's global pool, with the handle and that thread sharing one
 * State through a shared pointer. The queued task and Wait both call RunOnce, and whichever first
 * moves the phase from Queued to Running runs the body while the other only waits for Ended. The
 * end is published under the lock, wakes waiters and posts the optional notice to the receiver's
 * event loop, which DropNotice can still cancel.
 */
#include "platform/worker_job.h"

#include <QObject>
#include <QRunnable>
#include <QThreadPool>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

namespace platform {

struct WorkerJob::State {
  enum class Phase { Queued, Running, Ended };

  std::mutex Lock;
  std::condition_variable EndedSignal;
  Phase Now = Phase::Queued;
  // Atomic, since the body reads it on the pool thread while RequestStop writes it without the
  // lock.
  std::atomic<bool> Stop{false};
  Body Work;
  std::exception_ptr Failure;
  QObject* Receiver = nullptr;
  std::function<void()> EndedNotice;
  // The handle still wants the notice.
  bool Noticed = true;

  // Runs the body unless another thread has taken it up first.
  void RunOnce(const std::shared_ptr<State>& self) {
    {
      const std::lock_guard hold(Lock);
      // A second caller, or a job already ended by DropUnstarted, returns here without running the
      // body.
      if (Now != Phase::Queued) return;
      Now = Phase::Running;
    }
    std::exception_ptr failure;
    try {
      Work(Stop);
    } catch (...) {
      failure = std::current_exception();
    }
    // What the body holds goes with its end, not with the last handle.
    Work = nullptr;
    const std::lock_guard hold(Lock);
    Failure = failure;
    Now = Phase::Ended;
    if (Receiver && EndedNotice && Noticed)
      QMetaObject::invokeMethod(
          Receiver,
          [self] {
            // The posted call holds its own shared pointer and reads Noticed again when it runs,
            // so a release or destruction of the handle after posting still drops the notice; the
            // notice itself runs outside the lock.
            std::function<void()> notice;
            {
              const std::lock_guard hold(self->Lock);
              if (self->Noticed) notice = self->EndedNotice;
            }
            if (notice) notice();
          },
          Qt::QueuedConnection);
    EndedSignal.notify_all();
  }

  void DropNotice() {
    const std::lock_guard hold(Lock);
    Noticed = false;
  }

  // A job no thread has taken up yet ends without running.
  void DropUnstarted() {
    const std::lock_guard hold(Lock);
    if (Now != Phase::Queued) return;
    Work = nullptr;
    Now = Phase::Ended;
  }
};

WorkerJob::WorkerJob() noexcept = default;

WorkerJob::WorkerJob(Body body, QObject* receiver, std::function<void()> ended) : FState(std::make_shared<State>()) {
  FState->Work = std::move(body);
  FState->Receiver = receiver;
  FState->EndedNotice = std::move(ended);
  QThreadPool::globalInstance()->start([state = FState] { state->RunOnce(state); });
}

WorkerJob::~WorkerJob() {
  if (!FState) return;
  RequestStop();
  FState->DropNotice();
  FState->DropUnstarted();
  try {
    Wait();
  } catch (...) {
  }
}

WorkerJob::WorkerJob(WorkerJob&& other) noexcept : FState(std::move(other.FState)) {}

WorkerJob& WorkerJob::operator=(WorkerJob&& other) noexcept {
  if (this != &other) {
    // The old job moves into a local handle whose destructor, at the end of this block, stops and
    // waits for it after the new one is already in place.
    WorkerJob old(std::move(*this));
    FState = std::move(other.FState);
  }
  return *this;
}

bool WorkerJob::Finished() const {
  if (!FState) return true;
  const std::lock_guard hold(FState->Lock);
  return FState->Now == State::Phase::Ended;
}

void WorkerJob::RequestStop() {
  if (FState) FState->Stop = true;
}

void WorkerJob::Wait() {
  if (!FState) return;
  const std::shared_ptr<State> state = std::exchange(FState, nullptr);
  state->RunOnce(state);
  std::unique_lock hold(state->Lock);
  state->EndedSignal.wait(hold, [&] { return state->Now == State::Phase::Ended; });
  if (state->Failure) std::rethrow_exception(state->Failure);
}

void WorkerJob::Release() {
  if (const std::shared_ptr<State> state = std::exchange(FState, nullptr)) state->DropNotice();
}

}  // namespace platform
