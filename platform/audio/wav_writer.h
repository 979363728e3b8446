#pragma once

#include "platform/audio/pcm_format.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace lc::audio {

// Writes a PCM WAV file: the header first with empty sizes, then the samples as they
// come, and the sizes when the file is closed. The destructor closes quietly, so even an
// interrupted recording leaves a readable file.
class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // Creates or rewrites the file. Throws AudioError when it cannot be written.
  void Open(const std::string& path, const PcmFormat& format);
  // Appends samples. A frame split between two calls is joined; what would grow the
  // file past the 4 GiB the format can describe is left out. Throws AudioError when the
  // file cannot be written.
  void Write(const char* data, std::size_t size);
  // Writes the sizes and closes the file. Throws AudioError when that fails.
  void Close();

  bool IsOpen() const { return FFile.is_open(); }
  std::uint64_t DataBytes() const { return FDataBytes; }

 private:
  void WriteSizes();

  std::ofstream FFile;
  std::string FPath;
  PcmFormat FFormat;
  std::uint64_t FDataBytes = 0;
  std::string FPartialFrame;
};

}  // namespace lc::audio
