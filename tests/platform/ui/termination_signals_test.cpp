/*
 * Tests TerminationWatcher, which takes SIGTERM, SIGINT and SIGHUP while it lives and turns a
 * delivered signal into a callback run later from the Qt event loop. It gives the default action
 * back once it is destroyed. While one watcher is active, a second one cannot become active.
 */
#include "platform/ui/termination_signals.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

TEST(TerminationWatcherTest, SignalBecomesACallOnTheEventLoop) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    int calls = 0;
    TerminationWatcher watcher([&] {
      ++calls;
      QCoreApplication::exit(0);
    });
    ASSERT_TRUE(watcher.IsActive());
    // A second watcher cannot take the signals away from the first.
    EXPECT_FALSE(TerminationWatcher([] {}).IsActive());
    ::raise(signal);
    // The callback must wait for the loop. A 5-second timer exits with 1 if the callback never
    // runs, so 0 from exec shows that the callback ended the loop.
    EXPECT_EQ(calls, 0) << "the handler itself must not run the callback";
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0) << signal;
    EXPECT_EQ(calls, 1);
  }
}

TEST(TerminationWatcherTest, DefaultActionComesBackAfterwards) {
  {
    TerminationWatcher watcher([] {});
  }
  // Passing nullptr as the new action only reads the current SIGTERM action and leaves it
  // unchanged.
  struct sigaction current {};
  ::sigaction(SIGTERM, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
}
