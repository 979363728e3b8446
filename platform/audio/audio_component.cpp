/*
 * Keeps the status shared by every component, while subclasses supply the Do hooks. Each run gets
 * a number, so Ended() reports it only once and a queued Done cannot be mixed up with a later
 * run's Done.
 */
#include "platform/audio/audio_component.h"

#include "platform/audio/audio_error.h"

namespace lc::audio {

AudioComponent::AudioComponent(QObject* parent) : QObject(parent) {}

AudioComponent::~AudioComponent() = default;

void AudioComponent::Run() {
  if (FStatus != AudioStatus::Idle) throw AudioError("The sound component is already running.");
  DeliverPendingDone();
  ++FRun;
  FErrorText.clear();
  FStatus = AudioStatus::Running;
  try {
    DoRun();
  } catch (...) {
    // A run that never started has no end to report.
    FEndedRun = FRun;
    FStatus = AudioStatus::Idle;
    throw;
  }
}

void AudioComponent::Pause() {
  if (FStatus != AudioStatus::Running) return;
  DoPause();
  // The hook may already have ended the run through Ended(), which sets the status to Idle; that
  // status must not be overwritten here.
  if (FStatus == AudioStatus::Running) FStatus = AudioStatus::Paused;
}

void AudioComponent::Resume() {
  if (FStatus != AudioStatus::Paused) return;
  DoResume();
  if (FStatus == AudioStatus::Paused) FStatus = AudioStatus::Running;
}

void AudioComponent::Stop() {
  if (FStatus != AudioStatus::Idle) {
    DoStop(true);
    Ended();
  }
  DeliverPendingDone();
}

void AudioComponent::StopNoWait() {
  if (FStatus != AudioStatus::Idle) DoStop(false);
}

void AudioComponent::Ended() {
  if (FEndedRun == FRun) return;
  FEndedRun = FRun;
  FStatus = AudioStatus::Idle;
  FDonePending = true;
  QMetaObject::invokeMethod(
      this,
      [this, run = FRun] {
        // The call is skipped once a newer run has started, because Run() has already delivered
        // this Done.
        if (run == FRun) DeliverPendingDone();
      },
      Qt::QueuedConnection);
}

void AudioComponent::DeliverPendingDone() {
  if (!FDonePending) return;
  FDonePending = false;
  emit Done();
}

}  // namespace lc::audio
