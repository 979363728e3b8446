#include "sine_wave.h"

#include "platform/audio/wav_writer.h"

#include <cmath>
#include <numbers>

std::vector<std::int16_t> SineWave(const lc::audio::PcmFormat& format, double seconds, double frequency) {
  const auto frames = std::size_t(std::llround(seconds * format.SampleRate));
  std::vector<std::int16_t> samples;
  samples.reserve(frames * std::size_t(format.Channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const double value = 0.5 * std::sin(2.0 * std::numbers::pi * frequency * double(i) / format.SampleRate);
    for (int c = 0; c < format.Channels; ++c) samples.push_back(std::int16_t(std::lround(value * 32767.0)));
  }
  return samples;
}

void WriteSineWav(const std::string& path, const lc::audio::PcmFormat& format, double seconds, double frequency) {
  const auto samples = SineWave(format, seconds, frequency);
  lc::audio::WavWriter writer;
  writer.Open(path, format);
  writer.Write(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(std::int16_t));
  writer.Close();
}
