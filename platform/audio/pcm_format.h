#pragma once

#include <cstdint>

namespace lc::audio {

// Interleaved linear PCM as the recorder captures it and the WAV files hold it.
struct PcmFormat {
  int SampleRate = 44100;
  int BitsPerSample = 16;
  int Channels = 2;

  int BytesPerFrame() const { return BitsPerSample / 8 * Channels; }
  std::int64_t BytesPerSecond() const { return std::int64_t(BytesPerFrame()) * SampleRate; }
  bool operator==(const PcmFormat&) const = default;
};

// `bytes` of sound at `bytesPerSecond` in whole seconds, rounded to the nearest second
// with halves to even; 0 for a rate that is not positive.
std::int32_t WholeSeconds(std::int64_t bytes, std::int64_t bytesPerSecond);

}  // namespace lc::audio
