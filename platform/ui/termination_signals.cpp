/*
 * Catches the termination signals with a handler that only writes a byte to a non-blocking pipe. A
 * socket notifier on the read end wakes the UI thread, which empties the pipe and calls the
 * callback. Only the watcher that creates the pipe becomes active, and its destruction restores
 * default handling and closes the pipe.
 */
#include "platform/ui/termination_signals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <array>
#include <csignal>

namespace {

// A signal handler can only reach the UI thread through a file descriptor; this pipe
// is the one piece of process-wide state the watcher needs.
int gWakeWrite = -1;
int gWakeRead = -1;
constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

extern "C" void OnSignal(int) {
  const char byte = 1;
  // write may be called from a signal handler, and because the pipe is non-blocking a full pipe
  // drops the byte instead of hanging.
  if (gWakeWrite >= 0) (void)!::write(gWakeWrite, &byte, 1);
}

void SetHandler(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // SA_RESTART resumes system calls that the signal interrupts instead of making them fail.
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

}  // namespace

TerminationWatcher::TerminationWatcher(std::function<void()> onTerminate, QObject* parent)
    : QObject(parent), FOnTerminate(std::move(onTerminate)) {
  if (gWakeWrite >= 0) return;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  gWakeRead = fds[0];
  gWakeWrite = fds[1];
  FNotifier = std::make_unique<QSocketNotifier>(gWakeRead, QSocketNotifier::Read);
  connect(FNotifier.get(), &QSocketNotifier::activated, this, &TerminationWatcher::Drain);
  SetHandler(OnSignal);
  FActive = true;
}

void TerminationWatcher::Rearm() {
  if (FActive) SetHandler(OnSignal);
}

TerminationWatcher::~TerminationWatcher() {
  if (!FActive) return;
  SetHandler(SIG_DFL);
  FNotifier.reset();
  ::close(gWakeWrite);
  ::close(gWakeRead);
  gWakeWrite = gWakeRead = -1;
}

void TerminationWatcher::Drain() {
  char buffer[16];
  // Reading until the pipe is empty turns several pending signals into one callback.
  while (::read(gWakeRead, buffer, sizeof buffer) > 0) {
  }
  if (FOnTerminate) FOnTerminate();
}
