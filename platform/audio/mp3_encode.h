#pragma once

#include <atomic>
#include <string>

namespace lc::audio {

// Encodes the samples of a 16-bit PCM WAV file as an MP3 file at a constant bit rate
// (kbit/s), without bit reservoir, at the WAV's own sample rate and channels. The MP3 is
// written beside `mp3Path` under a temporary name and replaces `mp3Path` only when it is
// complete, so an older file of that name survives every failure. Setting `cancel` from
// another thread ends the work early. Throws AudioError when the WAV cannot be read, the
// MP3 cannot be written, or the work was cancelled.
void EncodeWavToMp3(const std::string& wavPath, const std::string& mp3Path, int bitRate,
                    const std::atomic<bool>* cancel = nullptr);

}  // namespace lc::audio
