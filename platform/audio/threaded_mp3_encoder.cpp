#include "platform/audio/threaded_mp3_encoder.h"

#include "platform/audio/audio_error.h"
#include "platform/audio/local_path.h"
#include "platform/audio/mp3_encode.h"

namespace lc::audio {

ThreadedMp3Encoder::ThreadedMp3Encoder(QObject* parent) : Mp3Encoder(parent) {}

// The job's destructor stops it, waits for it and drops its end notice.
ThreadedMp3Encoder::~ThreadedMp3Encoder() = default;

void ThreadedMp3Encoder::DoRun() {
  if (InputFile.isEmpty() || OutputFile.isEmpty()) throw AudioError("The MP3 encoder has no file to work on.");
  // An idle encoder's job has always been waited for already.
  JoinWorker();
  const quint64 job = ++FJob;
  FWorker = platform::WorkerJob([wav = LocalPath(InputFile), mp3 = LocalPath(OutputFile), rate = BitRate](
                                    const std::atomic<bool>& stop) { EncodeWavToMp3(wav, mp3, rate, &stop); },
                                this, [this, job] { WorkerEnded(job); });
}

void ThreadedMp3Encoder::DoStop(bool wait) {
  FWorker.RequestStop();
  if (wait) JoinWorker();
}

void ThreadedMp3Encoder::DoWaitForEnd() { JoinWorker(); }

void ThreadedMp3Encoder::JoinWorker() {
  if (!FWorker.Holds()) return;
  QString failure;
  try {
    FWorker.Wait();
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  SetErrorText(failure);
}

// A report from a job that a wait has already settled is left alone.
void ThreadedMp3Encoder::WorkerEnded(quint64 job) {
  if (job != FJob || Status() == AudioStatus::Idle) return;
  JoinWorker();
  Ended();
}

}  // namespace lc::audio
