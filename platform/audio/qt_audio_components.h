#pragma once

#include "platform/audio/audio_components.h"

namespace lc::audio {

// The real thing: Qt Multimedia for the devices, LAME for encoding, libmpg123 for decoding.
class QtAudioComponents final : public AudioComponents {
 public:
  std::unique_ptr<WaveRecorder> CreateRecorder() override;
  std::unique_ptr<Mp3Encoder> CreateEncoder() override;
  std::unique_ptr<Mp3Player> CreatePlayer() override;
  std::int32_t Mp3Seconds(const QString& fileName) override;
};

}  // namespace lc::audio
