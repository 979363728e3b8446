/*
 * Writes a WAV file whose data chunk holds only whole frames. Open writes the 44-byte PCM header
 * with zero sizes. Write appends frames, carries a frame split between calls in FPartialFrame, and
 * caps the data at kMaxDataBytes. Close, or the destructor, seeks back and rewrites the header
 * with the real sizes.
 */
#include "platform/audio/wav_writer.h"

#include "platform/audio/audio_error.h"
#include "platform/audio/wav_layout.h"

#include <algorithm>
#include <array>

namespace lc::audio {

namespace {

// Little-endian, lowest byte first; header.at throws std::out_of_range if a field would pass byte
// 44.
void PutLe(std::array<char, wav::kHeaderBytes>& header, std::size_t at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) header.at(at + i) = char((value >> (8 * i)) & 0xFF);
}

void PutTag(std::array<char, wav::kHeaderBytes>& header, std::size_t at, const char (&tag)[5]) {
  std::copy(tag, tag + 4, header.begin() + at);
}

std::array<char, wav::kHeaderBytes> Header(const PcmFormat& format, std::uint32_t dataBytes) {
  std::array<char, wav::kHeaderBytes> header{};
  PutTag(header, 0, "RIFF");
  // The RIFF size counts everything after its own field: 1000 data bytes give 1036.
  PutLe(header, 4, dataBytes + (wav::kHeaderBytes - 8), 4);
  PutTag(header, 8, "WAVE");
  PutTag(header, 12, "fmt ");
  PutLe(header, 16, 16, 4);
  PutLe(header, 20, wav::kFormatPcm, 2);
  PutLe(header, 22, std::uint32_t(format.Channels), 2);
  PutLe(header, 24, std::uint32_t(format.SampleRate), 4);
  PutLe(header, 28, std::uint32_t(format.BytesPerSecond()), 4);
  PutLe(header, 32, std::uint32_t(format.BytesPerFrame()), 2);
  PutLe(header, 34, std::uint32_t(format.BitsPerSample), 2);
  PutTag(header, 36, "data");
  PutLe(header, 40, dataBytes, 4);
  return header;
}

}  // namespace

WavWriter::~WavWriter() {
  try {
    if (IsOpen()) Close();
  } catch (const AudioError&) {
    // Nothing more can be saved from a file that refuses its sizes.
  }
}

void WavWriter::Open(const std::string& path, const PcmFormat& format) {
  // Reopening first closes the previous file, which writes its sizes and may throw.
  if (IsOpen()) Close();
  if (format.SampleRate <= 0 || format.Channels <= 0 || format.BitsPerSample % 8 != 0 || format.BitsPerSample <= 0)
    throw AudioError("The recording format is not one a WAV file can hold.");
  FPath = path;
  FFormat = format;
  FDataBytes = 0;
  FPartialFrame.clear();
  // Clearing the stream state left by a previous file means the open check below judges only this
  // file.
  FFile.clear();
  FFile.open(path, std::ios::binary | std::ios::trunc | std::ios::out);
  if (!FFile) throw AudioError("The recording cannot be written to \"" + path + "\".");
  const auto header = Header(format, 0);
  FFile.write(header.data(), std::streamsize(header.size()));
  if (!FFile) throw AudioError("The recording cannot be written to \"" + path + "\".");
}

void WavWriter::Write(const char* data, std::size_t size) {
  if (!IsOpen()) throw AudioError("No recording file is open.");
  const std::size_t frame = std::size_t(FFormat.BytesPerFrame());
  // For example, with 4-byte frames, 3 bytes held, and 6 bytes arriving: 1 byte completes the held
  // frame, which is written, 4 of the remaining 5 are written, and 1 byte is kept.
  if (!FPartialFrame.empty()) {
    const std::size_t fill = std::min(frame - FPartialFrame.size(), size);
    FPartialFrame.append(data, fill);
    data += fill;
    size -= fill;
    if (FPartialFrame.size() < frame) return;
    // The completed frame is moved out and the buffer emptied before the recursive call, so that
    // call finds no partial frame and recurses no further.
    const std::string whole = std::move(FPartialFrame);
    FPartialFrame.clear();
    Write(whole.data(), whole.size());
  }
  const std::size_t rest = size % frame;
  const std::uint64_t room = wav::kMaxDataBytes - FDataBytes;
  // The room left is rounded down to whole frames, so the data never passes kMaxDataBytes or ends
  // mid-frame.
  const std::uint64_t take = std::min<std::uint64_t>(size - rest, room - room % frame);
  // Once the file is full, nothing more is kept.
  if (take == size - rest) FPartialFrame.assign(data + take, rest);
  if (take == 0) return;
  FFile.write(data, std::streamsize(take));
  if (!FFile) throw AudioError("The recording cannot be written to \"" + FPath + "\".");
  FDataBytes += take;
}

void WavWriter::WriteSizes() {
  // The cast cannot lose bits, because Write keeps FDataBytes at or below kMaxDataBytes.
  const auto header = Header(FFormat, std::uint32_t(FDataBytes));
  FFile.seekp(0);
  FFile.write(header.data(), std::streamsize(header.size()));
  FFile.flush();
}

void WavWriter::Close() {
  if (!IsOpen()) return;
  // A stream that has already failed skips the header rewrite, so its sizes stay zero; WavReader
  // reads a zero data size as running to the end of the file.
  if (FFile) WriteSizes();
  const bool ok = bool(FFile);
  FFile.close();
  // The file is closed even when this throws, so IsOpen is false afterwards.
  if (!ok || FFile.fail()) throw AudioError("The recording \"" + FPath + "\" could not be completed.");
}

}  // namespace lc::audio
