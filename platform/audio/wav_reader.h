#pragma once

#include "platform/audio/pcm_format.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace lc::audio {

// Reads the samples of a 16-bit PCM WAV file with one or two channels. A data size that
// is missing or larger than the file (a recording that was never closed) means "up to
// the end of the file".
class WavReader {
 public:
  // Throws AudioError when the file cannot be opened or is not such a WAV file.
  explicit WavReader(const std::string& path);

  const PcmFormat& Format() const { return FFormat; }
  std::uint64_t DataBytes() const { return FDataBytes; }
  // Fills `buffer` with whole frames; 0 at the end. Throws AudioError on a read error.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  std::ifstream FFile;
  std::string FPath;
  PcmFormat FFormat;
  std::uint64_t FDataBytes = 0;
  std::uint64_t FLeft = 0;
};

}  // namespace lc::audio
