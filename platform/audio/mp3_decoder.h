#pragma once

#include "platform/audio/pcm_format.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct mpg123_handle_struct;

namespace lc::audio {

// What a decoder learns about an MP3 file from its first frame and a scan of the rest.
struct Mp3Details {
  int BitRate = 0;  // kbit/s of the first frame
  bool ConstantBitRate = false;
  int Layer = 0;
};

// Decodes an MP3 file to signed 16-bit interleaved samples at the file's own sample rate
// and channels.
class Mp3Decoder {
 public:
  // Throws AudioError when the file cannot be opened or holds no MPEG audio.
  explicit Mp3Decoder(const std::string& path);
  ~Mp3Decoder();
  Mp3Decoder(const Mp3Decoder&) = delete;
  Mp3Decoder& operator=(const Mp3Decoder&) = delete;

  const PcmFormat& Format() const { return FFormat; }
  // Length of the decoded sound in frames (samples per channel).
  std::int64_t LengthFrames() const { return FFrames; }
  std::int32_t Seconds() const { return WholeSeconds(FFrames * FFormat.BytesPerFrame(), FFormat.BytesPerSecond()); }
  Mp3Details Details() const;
  // Fills `buffer` with decoded samples; 0 at the end of the sound. A stream that breaks
  // off ends there.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  struct Close {
    void operator()(mpg123_handle_struct* handle) const;
  };
  std::unique_ptr<mpg123_handle_struct, Close> FHandle;
  std::string FPath;
  PcmFormat FFormat;
  std::int64_t FFrames = 0;
  bool FEnded = false;
};

// Length of an MP3 file in whole seconds: its decoded byte length divided by the byte
// rate, rounded. Throws AudioError when the file cannot be decoded.
std::int32_t Mp3Seconds(const std::string& path);

}  // namespace lc::audio
