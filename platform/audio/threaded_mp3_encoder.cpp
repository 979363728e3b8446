#include "platform/audio/threaded_mp3_encoder.h"

#include "platform/audio/audio_error.h"
#include "platform/audio/local_path.h"
#include "platform/audio/mp3_encode.h"

namespace lc::audio {

ThreadedMp3Encoder::ThreadedMp3Encoder(QObject* parent) : Mp3Encoder(parent) {}

ThreadedMp3Encoder::~ThreadedMp3Encoder()
{
    FCancel = true;
    if (FWorker.joinable()) FWorker.join();
}

void ThreadedMp3Encoder::DoRun()
{
    if (InputFile.isEmpty() || OutputFile.isEmpty()) throw AudioError("The MP3 encoder has no file to work on.");
    // An idle encoder's worker has always been joined; this only keeps std::thread happy.
    if (FWorker.joinable()) FWorker.join();
    FCancel = false;
    FFailure.clear();
    const quint64 job = ++FJob;
    FWorker = std::thread([this, job, wav = LocalPath(InputFile), mp3 = LocalPath(OutputFile), rate = BitRate] {
        try {
            EncodeWavToMp3(wav, mp3, rate, &FCancel);
        } catch (const std::exception& error) {
            FFailure = error.what();
        }
        QMetaObject::invokeMethod(this, [this, job] { WorkerEnded(job); }, Qt::QueuedConnection);
    });
}

void ThreadedMp3Encoder::DoStop(bool wait)
{
    FCancel = true;
    if (wait) JoinWorker();
}

void ThreadedMp3Encoder::DoWaitForEnd()
{
    JoinWorker();
}

void ThreadedMp3Encoder::JoinWorker()
{
    if (!FWorker.joinable()) return;
    FWorker.join();
    SetErrorText(QString::fromUtf8(FFailure));
}

// A report from a job that a wait has already settled is left alone.
void ThreadedMp3Encoder::WorkerEnded(quint64 job)
{
    if (job != FJob || Status() == AudioStatus::Idle) return;
    JoinWorker();
    Ended();
}

} // namespace lc::audio
