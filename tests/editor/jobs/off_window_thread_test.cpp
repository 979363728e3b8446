// Work beside the window: the window thread turns while the job runs on another thread, the
// job's failure comes back as it was thrown, and a wait that is given up (also before it
// starts) returns while the job runs on alone, told to stop.
#include "editor/jobs/off_window_thread.h"
#include "tests/editor/jobs/held_job.h"

#include <QObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

TEST(RunOffWindowThreadTest, TheWaitEndsWithTheJobWhileTheWindowThreadTurns) {
  const auto job = std::make_shared<HeldJob>();
  std::atomic<int> steps = 0;
  // The window thread lets the job go from a timer: the wait ends only if it turns.
  QTimer letGo;
  QObject::connect(&letGo, &QTimer::timeout, [&] {
    if (job->Started()) job->LetGo();
  });
  letGo.start(0);
  int ticks = 0;
  int stepsAtLastTick = -1;
  const bool ended = RunOffWindowThread(
      [job, &steps] {
        job->Run();
        steps = 5;
      },
      [&] {
        ++ticks;
        stepsAtLastTick = steps;
      },
      1);
  EXPECT_TRUE(ended);
  EXPECT_NE(job->Thread(), QThread::currentThread());
  EXPECT_GE(ticks, 1);
  EXPECT_EQ(stepsAtLastTick, 5) << "the last tick comes after the end";
}

TEST(RunOffWindowThreadTest, WhatTheJobThrowsLeavesTheWaitAsItWasThrown) {
  struct DiskFull : std::runtime_error {
    DiskFull() : std::runtime_error("No space left on device") {}
  };
  EXPECT_THROW(RunOffWindowThread([] { throw DiskFull(); }), DiskFull);
  try {
    RunOffWindowThread([] { throw std::invalid_argument("page 3"); });
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "page 3");
  }
  EXPECT_THROW(RunOffWindowThread<int>([](const std::atomic<bool>&) -> int { throw DiskFull(); }, [] { return false; }),
               DiskFull);
}

// A wait given up while the job runs, or before it starts: the call returns while the job is
// still held, the job is told to stop, and it then ends on its own.
TEST(RunOffWindowThreadTest, AStopGivesTheWaitUpAndTheJobRunsOnAloneToldToStop) {
  struct Case {
    const char* when;
    bool beforeTheWait;
  };
  for (const Case c : {Case{"while the job runs", false}, Case{"before the wait starts", true}}) {
    SCOPED_TRACE(c.when);
    const auto job = std::make_shared<HeldJob>();
    const auto toldToStop = std::make_shared<std::atomic<bool>>(false);
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    bool stop = c.beforeTheWait;
    // Asked for while the wait runs: once the job runs.
    QTimer asker;
    QObject::connect(&asker, &QTimer::timeout, [&] { stop = stop || job->Started(); });
    asker.start(0);
    // Pending when the wait starts: a wait given up before it starts handles nothing.
    bool handled = false;
    QObject receiver;
    QMetaObject::invokeMethod(
        &receiver, [&handled] { handled = true; }, Qt::QueuedConnection);
    const std::optional<int> result = RunOffWindowThread<int>(
        [job, toldToStop, ended](const std::atomic<bool>& Stop) {
          job->Run();
          *toldToStop = Stop.load();
          *ended = true;
          return 1;
        },
        [&] { return stop; });
    asker.stop();
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(*ended) << "the wait returned while the job was held";
    EXPECT_EQ(handled, !c.beforeTheWait);
    job->LetGo();
    EXPECT_TRUE(Eventually([&] { return ended->load(); })) << "the job was let go but did not end";
    EXPECT_TRUE(*toldToStop);
  }
}

// The same without a result: the wait answers false and the job, which owns what it uses,
// ends on its own once let go.
TEST(RunOffWindowThreadTest, AJobWithoutAResultIsGivenUpTheSameWay) {
  const auto job = std::make_shared<HeldJob>();
  const auto ended = std::make_shared<std::atomic<bool>>(false);
  EXPECT_FALSE(RunOffWindowThread(
      [job, ended] {
        job->Run();
        *ended = true;
      },
      {}, 50, [&] { return job->Started(); }));
  EXPECT_FALSE(*ended);
  job->LetGo();
  EXPECT_TRUE(Eventually([&] { return ended->load(); }));
}

}  // namespace
