#pragma once

#include "platform/audio/audio_components.h"
#include "platform/audio/wav_writer.h"

#include <memory>

class QAudioSource;

namespace lc::audio {

// Captures through Qt Multimedia's audio source into our WAV writer. The device hands its
// data over on this object's thread.
class QtWaveRecorder final : public WaveRecorder {
  Q_OBJECT
 public:
  explicit QtWaveRecorder(QObject* parent = nullptr);
  ~QtWaveRecorder() override;

  std::int64_t BytesDelivered() const override { return FBytes; }

 protected:
  void DoRun() override;
  void DoPause() override;
  void DoResume() override;
  void DoStop(bool wait) override;

 private:
  class FileSink;
  void SourceStateChanged();
  void CloseDevice();

  // Declared in the order they depend on each other: the source writes into the sink,
  // the sink into the writer.
  WavWriter FWriter;
  std::int64_t FBytes = 0;
  std::unique_ptr<FileSink> FSink;
  std::unique_ptr<QAudioSource> FSource;
};

}  // namespace lc::audio
