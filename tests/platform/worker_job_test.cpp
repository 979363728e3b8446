/*
 * Exercises platform::WorkerJob, a handle to a body that runs on Qt's global thread pool and can
 * poll a stop flag. The cases cover four things: waiting and rethrowing, running a job that no
 * pool thread has taken on the waiting thread, stopping on destruction or move-assignment, and the
 * end notice. That notice is posted to a receiver's thread only while the handle still holds the
 * job. Bodies share state through atomics or shared pointers, because they may run after the
 * handle or the loop's locals are gone.
 */
#include "platform/worker_job.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using platform::WorkerJob;

// Lets the posted notices arrive.
void HandleEvents() {
  // Processes pending events several times, so a notice posted from a pool thread reaches its
  // receiver.
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

TEST(WorkerJobTest, WaitJoinsAndThrowsWhatTheBodyThrew) {
  std::atomic<QThread*> ranOn = nullptr;
  WorkerJob job([&](const std::atomic<bool>&) {
    ranOn = QThread::currentThread();
    throw std::runtime_error("disk full");
  });
  EXPECT_TRUE(job.Holds());
  try {
    // Wait joins the body and rethrows its exception on the calling thread.
    job.Wait();
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "disk full");
  }
  EXPECT_FALSE(job.Holds());
  EXPECT_TRUE(job.Finished());
  EXPECT_NE(ranOn.load(), nullptr);
  job.Wait();  // nothing held: nothing to wait for
}

// Every thread of the pool is taken by jobs that end only after the job in question has: a
// wait must run that job itself rather than wait for a thread, and a handle that goes drops it.
TEST(WorkerJobTest, AJobNoThreadHasTakenUpRunsInItsWaitAndIsDroppedWithItsHandle) {
  enum class End { Waited, Destroyed };
  for (const End end : {End::Waited, End::Destroyed}) {
    SCOPED_TRACE(int(end));
    QThreadPool& pool = *QThreadPool::globalInstance();
    const auto release = std::make_shared<std::atomic<bool>>(false);
    std::atomic<int> busy = 0;
    std::vector<WorkerJob> blockers;
    // One blocker per pool thread, each spinning until release is set, leaves no thread free.
    for (int i = 0; i < pool.maxThreadCount(); ++i)
      blockers.emplace_back([release, &busy](const std::atomic<bool>&) {
        ++busy;
        while (!*release) QThread::msleep(2);
      });
    while (busy < pool.maxThreadCount()) QThread::msleep(2);
    const auto ranOn = std::make_shared<std::atomic<QThread*>>(nullptr);
    auto job = std::make_unique<WorkerJob>([ranOn](const std::atomic<bool>&) { *ranOn = QThread::currentThread(); });
    // Waiting runs the job no thread has taken on this thread; destroying the handle drops the
    // job, so it never runs and ranOn stays null.
    if (end == End::Waited)
      job->Wait();
    else
      job.reset();
    *release = true;
    // The blockers, and so the pool, can finish only once release is set.
    for (WorkerJob& blocker : blockers) blocker.Wait();
    pool.waitForDone();
    EXPECT_EQ(ranOn->load(), end == End::Waited ? QThread::currentThread() : nullptr);
  }
}

TEST(WorkerJobTest, TheDestructorAndAJobMovedOverAskTheHeldJobToStopAndWaitForIt) {
  enum class End { Destroyed, Replaced };
  for (const End end : {End::Destroyed, End::Replaced}) {
    SCOPED_TRACE(int(end));
    std::atomic<bool> started = false;
    std::atomic<bool> stopped = false;
    // The body spins until the stop flag is set and then throws; the throw is discarded because no
    // Wait hears it.
    const auto untilStopped = [&](const std::atomic<bool>& stop) {
      started = true;
      while (!stop) QThread::msleep(1);
      stopped = true;
      throw std::runtime_error("stopped");  // dropped: nobody waits to hear it
    };
    {
      auto job = std::make_unique<WorkerJob>(untilStopped);
      while (!started) QThread::msleep(1);
      if (end == End::Destroyed)
        job.reset();
      else
        *job = WorkerJob([](const std::atomic<bool>&) {});
      // Both destruction and move-assignment set the stop flag and join before returning, so
      // stopped is already true here.
      EXPECT_TRUE(stopped);
    }
  }
}

TEST(WorkerJobTest, TheEndNoticeComesOnTheReceiversThreadUnlessTheHandleLetGo) {
  enum class Handle { Kept, Waited, Released, Destroyed };
  for (const Handle handle : {Handle::Kept, Handle::Waited, Handle::Released, Handle::Destroyed}) {
    SCOPED_TRACE(int(handle));
    QObject receiver;
    std::vector<QThread*> notices;
    const auto gate = std::make_shared<std::atomic<bool>>(false);
    const auto ran = std::make_shared<std::atomic<bool>>(false);
    auto job = std::make_unique<WorkerJob>(
        [gate, ran](const std::atomic<bool>&) {
          while (!*gate) QThread::msleep(1);
          *ran = true;
        },
        &receiver, [&] { notices.push_back(QThread::currentThread()); });
    // Release makes the handle let go of the job before the job can end.
    if (handle == Handle::Released) job->Release();
    *gate = true;
    if (handle == Handle::Destroyed) {
      // Ended and its notice on its way before the handle goes.
      while (!job->Finished()) QThread::msleep(1);
      job.reset();
    } else if (handle == Handle::Released) {
      // A released job is no longer held, so the pool is waited on instead.
      QThreadPool::globalInstance()->waitForDone();
    } else if (handle == Handle::Waited) {
      job->Wait();
    } else {
      while (!job->Finished()) QThread::msleep(1);
    }
    HandleEvents();
    EXPECT_TRUE(*ran);  // a released job still runs to its end
    // Only a kept or waited handle gets the notice, once and on the receiver's thread, which is
    // this one. A released or destroyed handle gets none, even though the job had already
    // finished.
    const bool noticed = handle == Handle::Kept || handle == Handle::Waited;
    EXPECT_EQ(notices, noticed ? std::vector<QThread*>{QThread::currentThread()} : std::vector<QThread*>{});
  }
}

}  // namespace
