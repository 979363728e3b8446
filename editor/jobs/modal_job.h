#pragma once

#include "editor/jobs/off_window_thread.h"

#include <QPointer>
#include <QString>
#include <Qt>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;
class TCommandBlock;
class TfrmProgress;
class WaitCursor;

// What the end of a job does with the progress window.
enum class TProgressEnd {
  Keep,           // leaves it as it is: the caller goes on showing progress in it
  Hide,           // hides the window the job follows, which stays for the next job
  Free,           // frees the progress window, whichever job showed it; the next job makes a new one
  FreeWhenShown,  // the same, unless the user closed it: then it stays hidden for the next job
};

// One modal job of the editor on the window thread (an import, a preview, a publish run, the
// rendering pass), and the one way such a job waits. The window thread never blocks during the
// job: it handles its events while the job waits, so the window keeps drawing itself and the
// progress window its Cancel.
//
// What the job owns while it lives:
// - the command block of its window (TCommandBlock): no command, edit, drop or close reaches
//   the window until the job ends; other windows stay live;
// - the cursor it was set up with;
// - the progress window, from ShowProgress() on, or from FollowShownProgress() when an earlier
//   job left it up. The job's back end reports progress through ShowRange, ShowPosition and
//   ShowCaption and never touches the window itself; a job that follows no progress window
//   shows nothing. What the job's end does with the window is EndProgress()'s choice;
// - the stop: Cancelled() once the progress window the job follows was closed (by the user, or
//   as the program ends) or went; Stopped() once the program is to end. Nothing stops a job but
//   its own look at these.
//
// The waits (each handles the window's events until it returns, through
// platform::HandleEventsUntil, so code called from the window's handlers runs meanwhile and
// QThread::loopLevel() counts it): RunBeside() runs work off the window thread and throws what
// it threw; RunBesideUntilCancelled() gives such work up on a Cancel; WaitUntil() waits for
// what the window thread is handed (the pages of the page pool); HandlePendingMessages() lets
// the window handle what is pending once, where a job lets "the application handle its
// pending messages".
//
// The end: the destructor gives back the window's commands and the cursor and does what
// EndProgress() chose, and never waits. Work that must run beside the window when a part of
// the job ends, however it ends (removing its scratch files), goes through ThenTidy(), which
// runs it after that part has returned or thrown, outside any destructor.
//
// Jobs nest: a job that runs inside another (the rendering pass inside a publish run) blocks
// the same window again, and the progress window is the one both share.
class TModalJob {
 public:
  // Window: the main window, whose commands are blocked while the job runs and on which the
  // progress window is centred; none for a job without a window (tests, benchmarks).
  // Cursor: the cursor while the job runs (Qt::WaitCursor, or Qt::BusyCursor where the window
  // stays usable); none leaves it as it is. ProgramEnds: true once the program is to end
  // (TProgramEnd::Requested); the job then stops at its next look (Stopped, ThrowIfStopped).
  explicit TModalJob(QWidget* Window = nullptr, std::optional<Qt::CursorShape> Cursor = std::nullopt,
                     std::function<bool()> ProgramEnds = {});
  ~TModalJob();
  TModalJob(const TModalJob&) = delete;
  TModalJob& operator=(const TModalJob&) = delete;

  // The window the job runs for (the owner of the questions it asks); may be null.
  QWidget* Window() const { return FWindow; }

  // Shows the shared progress window (made when there is none) with its Cancel cleared, the bar
  // from 0 to Maximum at 0 (0 to 0: the bar shows that something goes on); the job follows it,
  // and its end hides it unless EndProgress() says otherwise.
  void ShowProgress(int Maximum = 0);
  // Follows the progress window when one shows (an earlier job left it up and the user has not
  // closed it); answers whether it does.
  bool FollowShownProgress();
  void ShowRange(int Maximum);
  void ShowPosition(int Position);
  void ShowCaption(const QString& Caption);
  void EndProgress(TProgressEnd End) { FProgressEnd = End; }
  // Frees the progress window now; the job follows none from here on, and its end leaves the
  // next one alone.
  void FreeProgress();

  bool Cancelled() const;
  bool Stopped() const;
  // Throws TJobStopped (editor/jobs/program_end.h) when Stopped().
  void ThrowIfStopped() const;

  // Runs Work off the window thread until it ends; Tick, when set, runs on the window thread
  // every 50 ms meanwhile and once after the end (progress shown from what the work counts).
  // Throws what Work threw.
  void RunBeside(std::function<void()> Work, const std::function<void()>& Tick = {});
  // Runs Work off the window thread and gives its result, or nothing as soon as the job is
  // Cancelled: the work is then told to stop through the flag it is handed and runs on alone,
  // so it must own everything it uses.
  template <class T>
  std::optional<T> RunBesideUntilCancelled(std::function<T(const std::atomic<bool>& Stop)> Work);
  // Waits until Done answers true; it is asked whenever the window thread has handled what it
  // was handed, and every PollMs milliseconds when above 0.
  void WaitUntil(const std::function<bool()>& Done, int PollMs = 0);
  void HandlePendingMessages();

  // Runs Body, then Tidy beside the window (as RunBeside does) whether Body returned or threw,
  // and gives back what Body gave or throws what it threw. A failure of Tidy is dropped.
  template <class Body>
  auto ThenTidy(Body&& body, std::function<void()> Tidy) -> std::invoke_result_t<Body&>;

 private:
  void TidyUp(std::function<void()> Tidy) noexcept;
  TfrmProgress* Progress() const;

  QWidget* FWindow;
  std::unique_ptr<TCommandBlock> FBlock;
  std::unique_ptr<WaitCursor> FCursor;
  std::function<bool()> FProgramEnds;
  // The progress window the job follows; null when it follows none or the window went.
  QPointer<TfrmProgress> FProgress;
  bool FFollowsProgress = false;
  TProgressEnd FProgressEnd = TProgressEnd::Keep;
};

template <class T>
std::optional<T> TModalJob::RunBesideUntilCancelled(std::function<T(const std::atomic<bool>& Stop)> Work) {
  return RunOffWindowThread<T>(std::move(Work), [this] { return Cancelled(); });
}

template <class Body>
auto TModalJob::ThenTidy(Body&& body, std::function<void()> Tidy) -> std::invoke_result_t<Body&> {
  using Result = std::invoke_result_t<Body&>;
  std::exception_ptr Failure;
  if constexpr (std::is_void_v<Result>) {
    try {
      body();
    } catch (...) {
      Failure = std::current_exception();
    }
    TidyUp(std::move(Tidy));
    if (Failure) std::rethrow_exception(Failure);
  } else {
    std::optional<Result> Value;
    try {
      Value.emplace(body());
    } catch (...) {
      Failure = std::current_exception();
    }
    TidyUp(std::move(Tidy));
    if (Failure) std::rethrow_exception(Failure);
    return std::move(*Value);
  }
}
