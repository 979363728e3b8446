#pragma once

#include <stdexcept>
#include <string>

namespace lc::audio {

// Anything the audio layer cannot do: a file that cannot be read, written or decoded, or
// a component asked to start twice. The text is meant for the user.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// No sound device to capture from or play to, or one that refuses to start.
class AudioDeviceError : public AudioError {
 public:
  using AudioError::AudioError;
};

}  // namespace lc::audio
