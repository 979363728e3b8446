#include "platform/event_wait.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace platform {

void HandleEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds poll,
                       const std::function<void()>& onPoll) {
  if (done()) return;
  QEventLoop loop;
  // Quit once a round: a quit asked while a wait nested inside this one runs takes effect only
  // when that wait returns, and asking again at each of its turns would keep waking it.
  bool quitAsked = false;
  const auto look = [&] {
    if (!quitAsked && done()) {
      quitAsked = true;
      loop.quit();
    }
  };
  QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, look);
  QTimer poller;
  if (poll.count() > 0) {
    QObject::connect(&poller, &QTimer::timeout, &loop, [&] {
      if (onPoll) onPoll();
      look();
    });
    poller.start(poll);
  }
  // A quit asked for before exec() starts would be lost, so every round looks first.
  while (!done()) {
    quitAsked = false;
    loop.exec();
  }
}

void HandlePendingEvents(PendingEvents which) {
  QCoreApplication::processEvents(which == PendingEvents::ExceptUserInput ? QEventLoop::ExcludeUserInputEvents
                                                                          : QEventLoop::AllEvents);
}

}  // namespace platform
