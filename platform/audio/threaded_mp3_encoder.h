#pragma once

#include "platform/audio/audio_components.h"
#include "platform/worker_job.h"

namespace lc::audio {

// Runs EncodeWavToMp3 as a worker job and reports the end on the thread the encoder
// lives on.
class ThreadedMp3Encoder final : public Mp3Encoder {
  Q_OBJECT
 public:
  explicit ThreadedMp3Encoder(QObject* parent = nullptr);
  // Cancels a running encoding and waits for the worker; no Done follows.
  ~ThreadedMp3Encoder() override;

 protected:
  void DoRun() override;
  void DoPause() override {}
  void DoResume() override {}
  void DoStop(bool wait) override;
  void DoWaitForEnd() override;

 private:
  void JoinWorker();
  void WorkerEnded(quint64 job);

  platform::WorkerJob FWorker;
  quint64 FJob = 0;
};

}  // namespace lc::audio
