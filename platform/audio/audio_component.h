#pragma once

#include <QObject>
#include <QString>

namespace lc::audio {

enum class AudioStatus { Idle, Running, Paused };

// Something that runs in the background once started: a recording, an encoding, a
// playback. Whatever ends a run (its end of data, a stop, a failing device), Done follows
// exactly once, on the thread the component lives on. Stop() waits: the run's Done has
// been delivered when it returns. StopNoWait() returns at once and Done comes from the
// event loop. A new Run() first delivers the Done of the run before it, if that is still
// on its way, so a run's end never arrives after the next run has started.
class AudioComponent : public QObject {
  Q_OBJECT
 public:
  ~AudioComponent() override;

  AudioStatus Status() const { return FStatus; }
  // Throws AudioError (AudioDeviceError for a missing or refusing device) when the run
  // cannot start, and when the component is not idle; nothing runs then.
  void Run();
  // Only while running; does nothing otherwise.
  void Pause();
  // Only while paused; does nothing otherwise.
  void Resume();
  void Stop();
  void StopNoWait();
  // Why the last run ended early or went wrong; empty when it did not.
  const QString& ErrorText() const { return FErrorText; }

 signals:
  void Done();

 protected:
  explicit AudioComponent(QObject* parent = nullptr);

  virtual void DoRun() = 0;
  virtual void DoPause() = 0;
  virtual void DoResume() = 0;
  // With `wait`, the run has ended when this returns; without, the implementation calls
  // Ended() once it has.
  virtual void DoStop(bool wait) = 0;

  // The implementation reports the end of the current run (on the component's thread).
  // Later calls for the same run do nothing.
  void Ended();
  void SetErrorText(const QString& text) { FErrorText = text; }
  // Delivers the Done of an ended run now, if it is still on its way.
  void DeliverPendingDone();

 private:
  AudioStatus FStatus = AudioStatus::Idle;
  quint64 FRun = 0;
  quint64 FEndedRun = 0;
  bool FDonePending = false;
  QString FErrorText;
};

}  // namespace lc::audio
