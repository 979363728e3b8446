/*
 * Reads a WAV file block by block, feeds the samples to a LAME encoder set for constant bit rate,
 * and collects the whole MP3 in memory. After the flush, the final tag frame is written over the
 * space reserved for it at the start. The result then goes to disk in one atomic write, so any
 * exception leaves the target as it was.
 */
#include "platform/audio/mp3_encode.h"

#include "platform/atomic_file.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/wav_reader.h"

#include <lame/lame.h>

#include <memory>
#include <vector>

namespace lc::audio {

namespace {

struct LameClose {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};
using LamePtr = std::unique_ptr<lame_global_flags, LameClose>;

constexpr int kFramesPerRead = 4096;

LamePtr MakeEncoder(const PcmFormat& format, int bitRate) {
  LamePtr lame(lame_init());
  if (!lame) throw AudioError("The MP3 encoder could not be started.");
  lame_set_in_samplerate(lame.get(), format.SampleRate);
  // The input and output rates are the same, so LAME does not resample.
  lame_set_out_samplerate(lame.get(), format.SampleRate);
  lame_set_num_channels(lame.get(), format.Channels);
  lame_set_mode(lame.get(), format.Channels == 1 ? MONO : JOINT_STEREO);
  lame_set_VBR(lame.get(), vbr_off);
  lame_set_brate(lame.get(), bitRate);
  lame_set_disable_reservoir(lame.get(), 1);
  // The tag frame tells decoders the exact length of the sound.
  lame_set_bWriteVbrTag(lame.get(), 1);
  if (lame_init_params(lame.get()) < 0)
    throw AudioError("The MP3 encoder does not accept " + std::to_string(bitRate) + " kbit/s at " +
                     std::to_string(format.SampleRate) + " Hz.");
  return lame;
}

void Append(std::string& out, const std::vector<unsigned char>& buffer, int produced) {
  // A negative count is an error code from LAME, not a length.
  if (produced < 0) throw AudioError("The MP3 encoder failed (" + std::to_string(produced) + ").");
  out.append(reinterpret_cast<const char*>(buffer.data()), std::size_t(produced));
}

}  // namespace

void EncodeWavToMp3(const std::string& wavPath, const std::string& mp3Path, int bitRate,
                    const std::atomic<bool>* cancel) {
  WavReader wav(wavPath);
  const PcmFormat format = wav.Format();
  LamePtr lame = MakeEncoder(format, bitRate);

  // Holds kFramesPerRead frames of 16-bit samples, which is 8192 shorts for stereo.
  std::vector<short> pcm(std::size_t(kFramesPerRead) * std::size_t(format.Channels));
  // Worst case of the encoder's output for a block, as its documentation gives it.
  std::vector<unsigned char> mp3(std::size_t(1.25 * kFramesPerRead + 7200));
  std::string out;
  for (;;) {
    // Checked before each block; the throw comes before anything is written, so mp3Path stays
    // untouched.
    if (cancel && cancel->load()) throw AudioError("The MP3 encoding was cancelled.");
    const std::size_t got = wav.Read(reinterpret_cast<char*>(pcm.data()), pcm.size() * sizeof(short));
    if (got == 0) break;
    // Counts whole frames only: a full stereo read of 16384 bytes at 4 bytes per frame gives 4096
    // frames.
    const int frames = int(got / std::size_t(format.BytesPerFrame()));
    const int produced =
        format.Channels == 1
            ? lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), frames, mp3.data(), int(mp3.size()))
            : lame_encode_buffer_interleaved(lame.get(), pcm.data(), frames, mp3.data(), int(mp3.size()));
    Append(out, mp3, produced);
  }
  Append(out, mp3, lame_encode_flush(lame.get(), mp3.data(), int(mp3.size())));

  // The encoder left room for its tag frame at the start of the stream.
  const std::size_t tagSize = lame_get_lametag_frame(lame.get(), mp3.data(), mp3.size());
  // The tag replaces the start only when it fits both the buffer it was copied into and the stream
  // it overwrites.
  if (tagSize > 0 && tagSize <= out.size() && tagSize <= mp3.size())
    out.replace(0, tagSize, reinterpret_cast<const char*>(mp3.data()), tagSize);

  const std::string error = platform::WriteFileAtomically(mp3Path, out);
  if (!error.empty()) throw AudioError(error);
}

}  // namespace lc::audio
