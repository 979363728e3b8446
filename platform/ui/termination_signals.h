#pragma once

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a call on the UI thread, so that a program
// asked to end by the session or a terminal closes its windows the normal way (and
// cleans up after itself) instead of dying on the spot. While the watcher lives the
// signals are caught; afterwards they have their default effect again.
class TerminationWatcher : public QObject {
  Q_OBJECT
 public:
  explicit TerminationWatcher(std::function<void()> onTerminate, QObject* parent = nullptr);
  ~TerminationWatcher() override;

  // False when the signals could not be caught (another watcher is active).
  bool IsActive() const { return FActive; }
  // Catches the signals again after a library has reset their handling (the web engine
  // does when it starts).
  void Rearm();

 private:
  void Drain();

  std::function<void()> FOnTerminate;
  std::unique_ptr<QSocketNotifier> FNotifier;
  bool FActive = false;
};
