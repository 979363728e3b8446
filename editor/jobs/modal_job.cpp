/*
 * Carries out the jobs declared in modal_job.h. The constructor sets up the command block and the
 * cursor, which go with their owners after the destructor body has dealt with the progress window
 * as FProgressEnd chose. The Show calls reach the window only through Progress(), so a job that
 * follows none shows nothing. The waits hand over to platform::HandleEventsUntil and
 * RunOffWindowThread.
 */
#include "editor/jobs/modal_job.h"

#include "editor/jobs/command_block.h"
#include "editor/jobs/program_end.h"
#include "editor/jobs/progress_window.h"
#include "editor/jobs/wait_cursor.h"
#include "platform/event_wait.h"

#include <QLabel>
#include <QProgressBar>

#include <chrono>

TModalJob::TModalJob(QWidget* Window, std::optional<Qt::CursorShape> Cursor, std::function<bool()> ProgramEnds)
    : FWindow(Window),
      FBlock(Window ? std::make_unique<TCommandBlock>(Window) : nullptr),
      FCursor(Cursor ? std::make_unique<WaitCursor>(*Cursor) : nullptr),
      FProgramEnds(std::move(ProgramEnds)) {}

TModalJob::~TModalJob() {
  switch (FProgressEnd) {
    case TProgressEnd::Keep:
      break;
    case TProgressEnd::Hide:
      if (FProgress) FProgress->hide();
      break;
    case TProgressEnd::FreeWhenShown:
      if (frmProgress() && frmProgress()->isVisible()) FreeProgressWindow();
      break;
    case TProgressEnd::Free:
      FreeProgressWindow();
      break;
  }
}

// Null before ShowProgress() or FollowShownProgress() and after FreeProgress(). It is also null
// once the followed window is gone, since QPointer then reads null.
TfrmProgress* TModalJob::Progress() const { return FFollowsProgress ? FProgress.data() : nullptr; }

void TModalJob::ShowProgress(int Maximum) {
  FProgress = ObtainProgressWindow(FWindow);
  FFollowsProgress = true;
  FProgressEnd = TProgressEnd::Hide;
  // Clearing the Cancel first keeps an earlier job's Cancel from stopping this job at its first
  // look.
  FProgress->FCancelled = false;
  FProgress->show();
  FProgress->pbImport->setRange(0, Maximum);
  FProgress->pbImport->setValue(0);
}

// FProgressEnd is left as it was (Keep unless set), so a window this job follows stays up after it
// unless EndProgress() says otherwise.
bool TModalJob::FollowShownProgress() {
  TfrmProgress* Window = frmProgress();
  if (!Window || !Window->isVisible()) return false;
  FProgress = Window;
  FFollowsProgress = true;
  return true;
}

void TModalJob::ShowRange(int Maximum) {
  if (TfrmProgress* Window = Progress()) Window->pbImport->setRange(0, Maximum);
}

void TModalJob::ShowPosition(int Position) {
  if (TfrmProgress* Window = Progress()) Window->pbImport->setValue(Position);
}

void TModalJob::ShowCaption(const QString& Caption) {
  if (TfrmProgress* Window = Progress()) Window->lblCaption->setText(Caption);
}

void TModalJob::FreeProgress() {
  FreeProgressWindow();
  FProgress = nullptr;
  FFollowsProgress = false;
  FProgressEnd = TProgressEnd::Keep;
}

// A job following a window that went counts as cancelled. A job that follows none is never
// cancelled.
bool TModalJob::Cancelled() const { return FFollowsProgress && (!FProgress || FProgress->FCancelled); }

bool TModalJob::Stopped() const { return FProgramEnds && FProgramEnds(); }

void TModalJob::ThrowIfStopped() const {
  if (Stopped()) throw TJobStopped();
}

void TModalJob::RunBeside(std::function<void()> Work, const std::function<void()>& Tick) {
  RunOffWindowThread(std::move(Work), Tick);
}

void TModalJob::WaitUntil(const std::function<bool()>& Done, int PollMs) {
  platform::HandleEventsUntil(Done, std::chrono::milliseconds(PollMs));
}

void TModalJob::HandlePendingMessages() { platform::HandlePendingEvents(); }

// Being noexcept, a failing Tidy never replaces the body's exception that ThenTidy rethrows
// afterwards.
void TModalJob::TidyUp(std::function<void()> Tidy) noexcept {
  try {
    RunBeside(std::move(Tidy));
  } catch (...) {
    // What is left is for the next run, which tidies first.
  }
}
