#pragma once

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Holds a job off the window thread until the test lets it go, so that what the window thread
// sees while the job runs depends on nothing but the test. Shared with the job, which may
// outlive the wait that was given up on it.
class HeldJob {
 public:
  // The job's side: records that it runs and where, then waits until let go.
  void Run() {
    FThread = QThread::currentThread();
    FStarted = true;
    std::unique_lock hold(FLock);
    FLetGo.wait(hold, [this] { return FOpen; });
  }
  void LetGo() {
    const std::lock_guard hold(FLock);
    FOpen = true;
    FLetGo.notify_all();
  }
  bool Started() const { return FStarted; }
  QThread* Thread() const { return FThread; }

 private:
  std::mutex FLock;
  std::condition_variable FLetGo;
  bool FOpen = false;
  std::atomic<bool> FStarted = false;
  std::atomic<QThread*> FThread = nullptr;
};

// Waits until `condition` holds, handling the thread's events, for at most the deadline; a
// loaded machine only makes it take longer.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
