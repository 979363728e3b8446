/*
 * Wraps a libmpg123 handle that the constructor opens, fixes to 16-bit output and scans. This way
 * the format and the exact length are known before any sound is read. Read then pulls decoded
 * bytes from the same handle until the stream ends, and the deleter closes and frees the handle.
 */
#include "platform/audio/mp3_decoder.h"

#include "platform/audio/audio_error.h"

#include <mpg123.h>

#include <mutex>

namespace lc::audio {

namespace {

void InitLibrary() {
  // Older library versions want one call before the first handle, from one thread.
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

void Mp3Decoder::Close::operator()(mpg123_handle_struct* handle) const {
  mpg123_close(handle);
  mpg123_delete(handle);
}

Mp3Decoder::Mp3Decoder(const std::string& path) : FPath(path) {
  InitLibrary();
  const AudioError notMp3("\"" + path + "\" is not an MP3 file that can be played.");
  int error = MPG123_OK;
  FHandle.reset(mpg123_new(nullptr, &error));
  if (!FHandle) throw AudioError("The MP3 decoder could not be started.");
  // Gapless decoding drops the encoder's padding, so the scanned length counts only the sound
  // itself.
  mpg123_param(FHandle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);

  // Every rate and channel count of the file, always as 16-bit samples.
  mpg123_format_none(FHandle.get());
  const long* rates = nullptr;
  std::size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (std::size_t i = 0; i < rateCount; ++i)
    mpg123_format(FHandle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);

  if (mpg123_open(FHandle.get(), path.c_str()) != MPG123_OK) throw AudioError("\"" + path + "\" cannot be opened.");
  long rate = 0;
  int channels = 0;
  int encoding = 0;
  if (mpg123_getformat(FHandle.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0 || channels < 1 ||
      channels > 2)
    throw notMp3;
  // Reads through the whole file, so mpg123_length gives the exact frame count rather than an
  // estimate.
  if (mpg123_scan(FHandle.get()) != MPG123_OK) throw notMp3;
  const off_t length = mpg123_length(FHandle.get());
  if (length < 0) throw notMp3;
  FFormat = PcmFormat{int(rate), 16, channels};
  FFrames = length;
}

Mp3Decoder::~Mp3Decoder() = default;

// Reads the frame info at the stream's current position; the fields stay zero when the library
// cannot give it.
Mp3Details Mp3Decoder::Details() const {
  mpg123_frameinfo info{};
  Mp3Details details;
  if (mpg123_info(FHandle.get(), &info) == MPG123_OK) {
    details.BitRate = info.bitrate;
    details.ConstantBitRate = info.vbr == MPG123_CBR;
    details.Layer = info.layer;
  }
  return details;
}

std::size_t Mp3Decoder::Read(char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (!FEnded && total < size) {
    std::size_t done = 0;
    const int result =
        mpg123_read(FHandle.get(), reinterpret_cast<unsigned char*>(buffer + total), size - total, &done);
    total += done;
    if (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
      // A call that returns OK with nothing decoded ends this read without marking the end, so the
      // loop cannot spin.
      if (done == 0 && result == MPG123_OK) break;
    } else if (result == MPG123_DONE || done == 0) {
      // A stream that breaks off in the middle plays up to the break.
      FEnded = true;
    }
  }
  return total;
}

// The decoder is built and released within this call; a file that cannot be decoded throws from
// the constructor.
std::int32_t Mp3Seconds(const std::string& path) { return Mp3Decoder(path).Seconds(); }

}  // namespace lc::audio
