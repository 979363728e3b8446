#pragma once

#include "platform/audio/audio_components.h"

#include <atomic>
#include <string>
#include <thread>

namespace lc::audio {

// Runs EncodeWavToMp3 on a worker thread of its own and reports the end on the thread
// the encoder lives on.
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

    std::thread FWorker;
    std::atomic<bool> FCancel{false};
    std::string FFailure; // written by the worker, read after it has been joined
    quint64 FJob = 0;
};

} // namespace lc::audio
