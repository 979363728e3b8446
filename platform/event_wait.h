#pragma once

#include <chrono>
#include <functional>

namespace platform {

// The one way code on a thread goes back into that thread's event loop while an outer turn of
// the loop has not returned yet: a wait of the window thread (for a job beside it, for the pages
// of the page pool, for an answer over a message channel) and the application's "handle its
// pending messages" both come here, so what such a turn may do to its caller is written once.
//
// Waiting: HandleEventsUntil(done) handles the thread's events in a nested event loop until
// `done` answers true, and returns at once when it does from the start. `done` is asked after
// every turn of the loop (when what was pending has been handled and the thread is about to
// sleep), so whatever the thread is handed (a posted call, data on a socket, a timer) is seen
// at once; with `poll` above zero it is also asked that often, for what other threads change
// without handing the thread anything. `onPoll`, when set, runs on the waiting thread before
// each such look (a job's progress shown from a counter). `done` is asked often, also again
// after it answered true: it must be cheap, handle no events itself, and stay true once it
// has taken what it waited for. There is no time limit but the one `done` holds.
//
// What a turn may do: whatever the event loop does, on the caller's thread, while the caller
// stands in the middle of its work. The window's handlers run (keeping the user's commands away
// is the caller's part), objects let go with deleteLater() may be deleted (hold a QObject that
// may go in a QPointer), and another wait may start: waits nest, the innermost
// returns first, and an outer one whose condition came true meanwhile returns once control is
// back in its own loop. The nested loop counts in QThread::loopLevel(), so code that must not
// act while a wait runs below it can tell.
//
// Never from a destructor: a destructor also runs while an exception unwinds, when nobody can
// be told that a wait failed, and the object is half gone while the window's handlers run.
void HandleEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds poll = {},
                       const std::function<void()>& onPoll = {});

enum class PendingEvents {
  All,
  // Repaints, timers and the like, but no key, mouse or touch input: a handler that must not
  // be entered again while it runs (a page being selected) lets the window draw itself.
  ExceptUserInput,
};

// Handles what is pending on the thread once, and returns; nothing is waited for. What the
// turn may do is what a turn of HandleEventsUntil may do.
void HandlePendingEvents(PendingEvents which = PendingEvents::All);

}  // namespace platform
