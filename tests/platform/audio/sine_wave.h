#pragma once

#include "platform/audio/pcm_format.h"

#include <cstdint>
#include <string>
#include <vector>

// A test tone: interleaved 16-bit samples of a sine wave, the same on every channel.
std::vector<std::int16_t> SineWave(const lc::audio::PcmFormat& format, double seconds, double frequency = 440.0);

// Writes the tone as a WAV file through our WAV writer.
void WriteSineWav(const std::string& path, const lc::audio::PcmFormat& format, double seconds,
                  double frequency = 440.0);
