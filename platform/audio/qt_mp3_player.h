#pragma once

#include "platform/audio/audio_components.h"

#include <memory>

class QAudioSink;

namespace lc::audio {

class Mp3Decoder;

// Plays an MP3 file through Qt Multimedia's audio sink; the sink pulls the samples from
// our decoder as it needs them.
class QtMp3Player final : public Mp3Player {
  Q_OBJECT
 public:
  explicit QtMp3Player(QObject* parent = nullptr);
  ~QtMp3Player() override;

  bool SetFileName(const QString& fileName) override;

 protected:
  void DoRun() override;
  void DoPause() override;
  void DoResume() override;
  void DoStop(bool wait) override;

 private:
  class PcmSource;
  void SinkStateChanged();
  void CloseDevice();

  std::unique_ptr<Mp3Decoder> FDecoder;  // opened by SetFileName, taken by the next run
  std::unique_ptr<PcmSource> FSource;
  std::unique_ptr<QAudioSink> FSink;
};

}  // namespace lc::audio
