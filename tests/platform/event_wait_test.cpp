#include "platform/event_wait.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::HandleEventsUntil;
using platform::HandlePendingEvents;

int LoopLevel() { return QThread::currentThread()->loopLevel(); }

// Whatever the thread is handed ends a wait at once: no poll is needed for it. A poll is
// given all the same, far longer than any of these takes, so that a wait that misses what
// it was handed shows as a poll it needed instead of hanging the test.
TEST(HandleEventsUntilTest, WhatTheThreadIsHandedEndsTheWaitWithoutAPoll) {
  struct Case {
    const char* how;
    std::function<void(std::atomic<bool>& handed)> handOver;
  };
  QObject receiver;
  std::vector<std::thread> threads;
  const Case cases[] = {
      {"a call posted from another thread",
       [&](std::atomic<bool>& handed) {
         threads.emplace_back([&receiver, &handed] {
           QMetaObject::invokeMethod(
               &receiver, [&handed] { handed = true; }, Qt::QueuedConnection);
         });
       }},
      {"a call queued by the thread itself",
       [&](std::atomic<bool>& handed) {
         QMetaObject::invokeMethod(
             &receiver, [&handed] { handed = true; }, Qt::QueuedConnection);
       }},
      {"a timer", [](std::atomic<bool>& handed) { QTimer::singleShot(0, [&handed] { handed = true; }); }},
  };
  const int outside = LoopLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::atomic<bool> handed = false;
    int polls = 0;
    int levelAsked = outside;
    c.handOver(handed);
    HandleEventsUntil(
        [&] {
          levelAsked = std::max(levelAsked, LoopLevel());
          return handed.load();
        },
        20s, [&] { ++polls; });
    EXPECT_TRUE(handed);
    EXPECT_EQ(polls, 0);
    EXPECT_EQ(levelAsked, outside + 1) << "the wait is a loop of its own";
    EXPECT_EQ(LoopLevel(), outside);
  }
  for (std::thread& thread : threads) thread.join();
}

// What another thread changes without handing anything over is seen at the next poll, and
// the poll's own work runs before each look.
TEST(HandleEventsUntilTest, APollSeesWhatAnotherThreadChangesQuietly) {
  std::atomic<int> polls = 0;
  std::atomic<bool> changed = false;
  int pollsBeforeTheLook = 0;
  std::thread other([&] {
    // Once the wait has polled, so that the change comes while it waits.
    while (polls == 0) std::this_thread::yield();
    changed = true;
  });
  HandleEventsUntil(
      [&] {
        pollsBeforeTheLook = polls;
        return changed.load();
      },
      5ms, [&] { ++polls; });
  other.join();
  EXPECT_TRUE(changed);
  EXPECT_GE(pollsBeforeTheLook, 1);
}

// A condition that holds from the start handles nothing; HandlePendingEvents handles what
// is pending once and returns.
TEST(HandleEventsUntilTest, AConditionTrueFromTheStartHandlesNothing) {
  bool ran = false;
  QObject receiver;
  QMetaObject::invokeMethod(
      &receiver, [&ran] { ran = true; }, Qt::QueuedConnection);
  HandleEventsUntil([] { return true; });
  EXPECT_FALSE(ran);
  HandlePendingEvents();
  EXPECT_TRUE(ran);
}

// A wait started inside a wait returns first; the outer one, whose condition came true
// while the inner one ran, returns once control is back in its own loop.
TEST(HandleEventsUntilTest, WaitsNestAndTheInnermostReturnsFirst) {
  QObject receiver;
  bool outerDone = false;
  bool innerDone = false;
  std::vector<const char*> order;
  int innerLevel = 0;
  const int outside = LoopLevel();
  QMetaObject::invokeMethod(
      &receiver,
      [&] {
        QMetaObject::invokeMethod(
            &receiver, [&] { outerDone = true; }, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            &receiver, [&] { innerDone = true; }, Qt::QueuedConnection);
        HandleEventsUntil([&] {
          innerLevel = std::max(innerLevel, LoopLevel());
          return innerDone;
        });
        order.push_back("inner");
      },
      Qt::QueuedConnection);
  HandleEventsUntil([&] { return outerDone; });
  order.push_back("outer");
  EXPECT_EQ(order, (std::vector<const char*>{"inner", "outer"}));
  EXPECT_EQ(innerLevel, outside + 2);
  EXPECT_TRUE(innerDone);
}

}  // namespace
