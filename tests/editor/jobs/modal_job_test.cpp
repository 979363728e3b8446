// A modal job holds the window's commands, the cursor and the progress window while it lives,
// tells its Cancel and the program's end, waits with the window thread turning, tidies up
// after a part of it however the part ends, and never waits in its destructor.
#include "editor/jobs/modal_job.h"
#include "editor/jobs/page_pool.h"
#include "editor/jobs/program_end.h"
#include "editor/jobs/progress_window.h"
#include "tests/editor/jobs/held_job.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

class ModalJobTest : public ::testing::Test {
 protected:
  ModalJobTest() {
    FCommand->setEnabled(true);
    FSpare->setEnabled(false);
    FWindow.addAction(FCommand);
    FWindow.addAction(FSpare);
  }
  void TearDown() override { FreeProgressWindow(); }

  QWidget FWindow;
  QAction* FCommand = new QAction("Publish", &FWindow);
  QAction* FSpare = new QAction("Spare", &FWindow);
};

TEST_F(ModalJobTest, TheWindowsCommandsAndTheCursorAreTheJobsWhileItLives) {
  {
    const TModalJob outer(&FWindow, Qt::BusyCursor);
    EXPECT_FALSE(FCommand->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    {
      const TModalJob inner(&FWindow, Qt::WaitCursor);
      EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    // The inner job's end gives back nothing the outer one still holds.
    EXPECT_FALSE(FCommand->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
  }
  EXPECT_TRUE(FCommand->isEnabled());
  EXPECT_FALSE(FSpare->isEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// What the back end reports shows in the progress window the job follows, and nowhere when
// it follows none; the job's end does with the window what was chosen.
TEST_F(ModalJobTest, TheProgressWindowShowsWhatIsReportedAndTheEndDecidesWhatBecomesOfIt) {
  {
    TModalJob job(&FWindow);
    job.ShowCaption("nobody shows this");
    EXPECT_EQ(frmProgress(), nullptr);
    job.ShowProgress(10);
    ASSERT_NE(frmProgress(), nullptr);
    EXPECT_TRUE(frmProgress()->isVisible());
    EXPECT_EQ(frmProgress()->pbImport->maximum(), 10);
    job.ShowPosition(3);
    job.ShowCaption("page 3 of 10");
    EXPECT_EQ(frmProgress()->pbImport->value(), 3);
    EXPECT_EQ(frmProgress()->lblCaption->text(), "page 3 of 10");
    job.ShowRange(0);
    EXPECT_EQ(frmProgress()->pbImport->maximum(), 0) << "the bar that shows something goes on";
  }
  struct Case {
    const char* end;
    std::optional<TProgressEnd> chosen;  // none: as ShowProgress leaves it
    bool closedByTheUser;
    bool there, shown;  // the window after the job
  };
  const Case cases[] = {
      {"as shown", std::nullopt, false, true, false},
      {"kept up", TProgressEnd::Keep, false, true, true},
      {"hidden", TProgressEnd::Hide, false, true, false},
      {"freed", TProgressEnd::Free, false, false, false},
      {"freed though closed", TProgressEnd::Free, true, false, false},
      {"freed when shown", TProgressEnd::FreeWhenShown, false, false, false},
      {"closed, so kept hidden", TProgressEnd::FreeWhenShown, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    FreeProgressWindow();
    {
      TModalJob job(&FWindow);
      job.ShowProgress();
      if (c.chosen) job.EndProgress(*c.chosen);
      if (c.closedByTheUser) frmProgress()->close();
    }
    EXPECT_EQ(frmProgress() != nullptr, c.there);
    if (frmProgress()) {
      EXPECT_EQ(frmProgress()->isVisible(), c.shown);
    }
  }
}

// A job goes on with the progress window an earlier one left up, unless the user closed it.
TEST_F(ModalJobTest, ALaterJobFollowsTheProgressWindowOnlyWhileItShows) {
  {
    TModalJob earlier(&FWindow);
    earlier.ShowProgress(4);
    earlier.EndProgress(TProgressEnd::Keep);
  }
  {
    TModalJob later(&FWindow);
    EXPECT_TRUE(later.FollowShownProgress());
    later.ShowCaption("thumbnail 1 of 4");
    EXPECT_EQ(frmProgress()->lblCaption->text(), "thumbnail 1 of 4");
    frmProgress()->close();
  }
  TModalJob last(&FWindow);
  EXPECT_FALSE(last.FollowShownProgress());
  last.ShowCaption("unseen");
  EXPECT_EQ(frmProgress()->lblCaption->text(), "thumbnail 1 of 4");
  EXPECT_FALSE(last.Cancelled()) << "a job that follows no progress window has no Cancel";
}

TEST_F(ModalJobTest, TheProgressWindowsCloseIsTheCancelAndTheProgramsEndTheStop) {
  bool ending = false;
  TModalJob job(&FWindow, std::nullopt, [&ending] { return ending; });
  job.ShowProgress();
  EXPECT_FALSE(job.Cancelled());
  EXPECT_FALSE(job.Stopped());
  EXPECT_NO_THROW(job.ThrowIfStopped());
  frmProgress()->close();
  EXPECT_TRUE(job.Cancelled());
  EXPECT_FALSE(job.Stopped()) << "a Cancel is not the program's end";
  ending = true;
  EXPECT_TRUE(job.Stopped());
  EXPECT_THROW(job.ThrowIfStopped(), TJobStopped);
  // A window that went with its owner cancels too.
  FreeProgressWindow();
  EXPECT_TRUE(job.Cancelled());
}

// Work beside the window ends its wait, throws what it threw, and is given up on a Cancel,
// also one made before the wait starts: then the call returns at once, while the work still
// runs, told to stop.
TEST_F(ModalJobTest, WorkBesideTheWindowIsWaitedForOrGivenUpOnACancel) {
  TModalJob job(&FWindow);
  job.ShowProgress();
  std::atomic<QThread*> ranOn = nullptr;
  int ticks = 0;
  job.RunBeside([&ranOn] { ranOn = QThread::currentThread(); }, [&ticks] { ++ticks; });
  EXPECT_NE(ranOn.load(), QThread::currentThread());
  EXPECT_GE(ticks, 1);
  EXPECT_THROW(job.RunBeside([] { throw std::runtime_error("disk full"); }), std::runtime_error);
  EXPECT_EQ(job.RunBesideUntilCancelled<int>([](const std::atomic<bool>&) { return 7; }), 7);

  struct Case {
    const char* when;
    bool beforeTheWait;
  };
  for (const Case c : {Case{"while the work runs", false}, Case{"before the wait starts", true}}) {
    SCOPED_TRACE(c.when);
    job.ShowProgress();
    const auto held = std::make_shared<HeldJob>();
    const auto toldToStop = std::make_shared<std::atomic<bool>>(false);
    const auto ended = std::make_shared<std::atomic<bool>>(false);
    if (c.beforeTheWait) frmProgress()->close();
    // The user closes the progress window once the work runs.
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [&] {
      if (held->Started() && frmProgress()->isVisible()) frmProgress()->close();
    });
    user.start(0);
    const std::optional<int> result =
        job.RunBesideUntilCancelled<int>([held, toldToStop, ended](const std::atomic<bool>& stop) {
          held->Run();
          *toldToStop = stop.load();
          *ended = true;
          return 1;
        });
    user.stop();
    EXPECT_FALSE(result.has_value());
    EXPECT_FALSE(*ended);
    held->LetGo();
    EXPECT_TRUE(Eventually([&] { return ended->load(); }));
    EXPECT_TRUE(*toldToStop);
  }
}

// The pages of the page pool are handed over to the window thread as they finish: a wait for
// one ends with its hand-over, and a page's failure is thrown where its result is read.
TEST_F(ModalJobTest, AWaitForAPageOfThePagePoolEndsWithItsHandOver) {
  std::vector<int> handedOver;
  const auto held = std::make_shared<HeldJob>();
  TPagePool pool(
      3,
      [held](int page) {
        if (page == 1) throw std::runtime_error("page 2 cannot be read");
        if (page == 2) held->Run();
      },
      [&handedOver](int page) { handedOver.push_back(page); });
  TModalJob job;
  job.WaitUntil([&] { return pool.Finished(0) && pool.Finished(1); });
  EXPECT_NO_THROW(pool.ThrowIfFailed(0));
  EXPECT_THROW(pool.ThrowIfFailed(1), std::runtime_error);
  EXPECT_FALSE(pool.Finished(2));
  held->LetGo();
  job.WaitUntil([&] { return pool.Finished(2); });
  job.WaitUntil([&] { return handedOver.size() == 3; });
  EXPECT_EQ(std::count(handedOver.begin(), handedOver.end(), 2), 1);
}

// Tidy work runs beside the window after the part it tidies, however the part ended; the
// part's result or failure comes back, and the tidy work's own failure is dropped.
TEST_F(ModalJobTest, TidyWorkRunsAfterThePartHoweverItEnds) {
  TModalJob job(&FWindow);
  std::vector<const char*> order;
  std::atomic<QThread*> tidiedOn = nullptr;
  const auto tidy = [&] {
    tidiedOn = QThread::currentThread();
    order.push_back("tidied");
  };
  EXPECT_EQ(job.ThenTidy(
                [&] {
                  order.push_back("part");
                  return 3;
                },
                tidy),
            3);
  EXPECT_EQ(order, (std::vector<const char*>{"part", "tidied"}));
  EXPECT_NE(tidiedOn.load(), QThread::currentThread());

  order.clear();
  EXPECT_THROW(job.ThenTidy(
                   [&] {
                     order.push_back("part");
                     throw std::runtime_error("page 2 cannot be read");
                   },
                   tidy),
               std::runtime_error);
  EXPECT_EQ(order, (std::vector<const char*>{"part", "tidied"}));

  EXPECT_NO_THROW(job.ThenTidy([] {}, [] { throw std::runtime_error("cannot remove"); }));
}

// Ending a job handles no event: whatever is pending when it goes is still pending after.
TEST_F(ModalJobTest, TheEndOfAJobWaitsForNothing) {
  bool handled = false;
  QObject receiver;
  {
    TModalJob job(&FWindow, Qt::WaitCursor);
    job.ShowProgress();
    job.EndProgress(TProgressEnd::Free);
    QMetaObject::invokeMethod(
        &receiver, [&handled] { handled = true; }, Qt::QueuedConnection);
  }
  EXPECT_FALSE(handled);
  EXPECT_EQ(frmProgress(), nullptr);
  TModalJob().HandlePendingMessages();
  EXPECT_TRUE(handled);
}

}  // namespace
