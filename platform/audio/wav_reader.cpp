/*
 * Opens a 16-bit PCM WAV file with one or two channels and walks its RIFF chunks until the data
 * chunk, taking the format from the fmt chunk on the way. After the constructor returns, the
 * stream stands at the first sample. Read then hands out whole frames, counting FLeft down from
 * FDataBytes.
 */
#include "platform/audio/wav_reader.h"

#include "platform/audio/audio_error.h"
#include "platform/audio/wav_layout.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace lc::audio {

namespace {

// Reads `count` bytes little-endian, from the last byte back to the first: the bytes 0x10 0x27
// with count 2 give 0x2710, which is 10000.
std::uint32_t Le(const char* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes[i]);
  return value;
}

}  // namespace

WavReader::WavReader(const std::string& path) : FPath(path) {
  const AudioError notWav("\"" + path + "\" is not a 16-bit PCM WAV file.");
  FFile.open(path, std::ios::binary);
  if (!FFile) throw AudioError("\"" + path + "\" cannot be opened.");
  FFile.seekg(0, std::ios::end);
  // A failed tellg gives -1, which becomes 0 here; the first chunk skip then throws.
  const std::uint64_t fileSize = std::uint64_t(std::max<std::streamoff>(FFile.tellg(), 0));
  FFile.seekg(0);

  std::array<char, 12> riff{};
  if (!FFile.read(riff.data(), riff.size()) || std::memcmp(riff.data(), "RIFF", 4) != 0 ||
      std::memcmp(riff.data() + 8, "WAVE", 4) != 0)
    throw notWav;

  bool haveFormat = false;
  std::uint64_t position = riff.size();
  for (;;) {
    std::array<char, 8> chunk{};
    // Reaching the end of the file before a data chunk means the file is not a WAV file.
    if (!FFile.read(chunk.data(), chunk.size())) throw notWav;
    position += chunk.size();
    const std::uint64_t size = Le(chunk.data() + 4, 4);
    if (std::memcmp(chunk.data(), "fmt ", 4) == 0) {
      std::array<char, 16> fmt{};
      // Only the first 16 bytes of fmt are read; any extension is passed over by the seek at the
      // end of the loop.
      if (size < fmt.size() || !FFile.read(fmt.data(), fmt.size())) throw notWav;
      const std::uint32_t tag = Le(fmt.data(), 2);
      FFormat.Channels = int(Le(fmt.data() + 2, 2));
      FFormat.SampleRate = int(Le(fmt.data() + 4, 4));
      FFormat.BitsPerSample = int(Le(fmt.data() + 14, 2));
      if ((tag != wav::kFormatPcm && tag != wav::kFormatExtensible) || FFormat.BitsPerSample != 16 ||
          FFormat.Channels < 1 || FFormat.Channels > 2 || FFormat.SampleRate <= 0)
        throw notWav;
      haveFormat = true;
    } else if (std::memcmp(chunk.data(), "data", 4) == 0) {
      if (!haveFormat) throw notWav;
      const std::uint64_t rest = fileSize > position ? fileSize - position : 0;
      // With the data header ending at byte 44 of a 1000-byte file and a size field of 0, the data
      // is 956 bytes; it is then cut to whole frames, so 958 bytes at 4 bytes a frame become 956.
      FDataBytes = (size == 0 || size > rest) ? rest : size;
      FDataBytes -= FDataBytes % std::uint64_t(FFormat.BytesPerFrame());
      FLeft = FDataBytes;
      return;
    }
    // Chunks are padded to an even size.
    const std::uint64_t skip = size + (size & 1);
    // The comparison is >=, so a chunk that reaches the end of the file throws: no data chunk can
    // follow it.
    if (position + skip >= fileSize) throw notWav;
    position += skip;
    FFile.seekg(std::streamoff(position));
    if (!FFile) throw notWav;
  }
}

std::size_t WavReader::Read(char* buffer, std::size_t size) {
  const std::uint64_t frame = std::uint64_t(FFormat.BytesPerFrame());
  std::uint64_t take = std::min<std::uint64_t>(size, FLeft);
  // The request is rounded down to whole frames: 10 bytes at 4 bytes a frame reads 8. A buffer
  // smaller than one frame gets 0, the same as at the end.
  take -= take % frame;
  if (take == 0) return 0;
  FFile.read(buffer, std::streamsize(take));
  const std::size_t got = std::size_t(FFile.gcount());
  // A short read throws instead of returning fewer bytes, so FLeft stays in step with the file.
  if (got != take) throw AudioError("\"" + FPath + "\" could not be read to its end.");
  FLeft -= got;
  return got;
}

}  // namespace lc::audio
