// WAV files, MP3 encoding and decoding, without any device.
#include "platform/audio/audio_error.h"
#include "platform/audio/mp3_decoder.h"
#include "platform/audio/mp3_encode.h"
#include "platform/audio/pcm_format.h"
#include "platform/audio/wav_reader.h"
#include "platform/audio/wav_writer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sine_wave.h"
#include "tests/support/scoped_temp_dir.h"

using namespace lc::audio;

namespace {

// Reads the whole file in binary mode; a file that cannot be opened yields an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the file is complete before the
// caller reads it again.
void WriteAll(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }

// Assembles a little-endian unsigned value from count bytes, starting at the highest byte and
// shifting left; e.g. bytes 44 AC 00 00 give 0xAC44 = 44100. at() throws if the range runs past
// the string.
std::uint32_t Le(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | std::uint8_t(bytes.at(at + i));
  return value;
}

// Reads until Read returns 0 and treats the bytes as interleaved 16-bit samples; got / 2 drops an
// odd trailing byte.
std::vector<std::int16_t> DecodeAll(Mp3Decoder& decoder) {
  std::vector<std::int16_t> samples;
  std::vector<char> buffer(8192);
  while (std::size_t got = decoder.Read(buffer.data(), buffer.size())) {
    const auto* begin = reinterpret_cast<const std::int16_t*>(buffer.data());
    samples.insert(samples.end(), begin, begin + got / 2);
  }
  return samples;
}

// Counts the direct entries of the folder, files and subfolders alike, without recursing.
std::size_t FilesIn(const std::string& folder) {
  return std::size_t(std::distance(std::filesystem::directory_iterator(folder), {}));
}

}  // namespace

// With 176400 bytes a second, exactly half a second rounds to 0 and 2.5 s to 2, while 1.5 s rounds
// to 2; one frame of 4 bytes past a half rounds up. A negative byte count and a zero rate both
// give 0.
TEST(WholeSeconds, RoundsToTheNearestSecondWithHalvesToEven) {
  const std::int64_t rate = PcmFormat{}.BytesPerSecond();  // 176400
  struct Case {
    std::int64_t bytes;
    std::int32_t seconds;
  };
  for (const Case& c :
       {Case{0, 0}, Case{rate / 2 - 4, 0}, Case{rate / 2, 0}, Case{rate / 2 + 4, 1}, Case{rate, 1},
        Case{rate * 3 / 2, 2}, Case{rate * 5 / 2, 2}, Case{rate * 59, 59}, Case{rate * 3665 + 4, 3665}, Case{-rate, 0}})
    EXPECT_EQ(WholeSeconds(c.bytes, rate), c.seconds) << c.bytes;
  EXPECT_EQ(WholeSeconds(rate, 0), 0);
}

// The pieces end at bytes 3 and 1004, neither a multiple of the 4-byte frame, so the writer has to
// carry partial frames across calls.
TEST(WavFiles, WriterAndReaderAgreeOnHeaderAndSamplesEvenWhenFramesArriveSplit) {
  ScopedTempDir dir;
  const std::string path = dir / "tone.wav";
  const PcmFormat format;
  const auto samples = SineWave(format, 0.25);
  const auto* bytes = reinterpret_cast<const char*>(samples.data());
  const std::size_t size = samples.size() * 2;
  {
    WavWriter writer;
    writer.Open(path, format);
    // Pieces that split frames, as a device may hand them over.
    writer.Write(bytes, 3);
    writer.Write(bytes + 3, 1001);
    writer.Write(bytes + 1004, size - 1004);
    EXPECT_EQ(writer.DataBytes(), size);
  }  // the destructor closes

  const std::string file = ReadAll(path);
  // Asserted, not expected, so the header checks below never read past a short file.
  ASSERT_EQ(file.size(), 44 + size);
  EXPECT_EQ(file.substr(0, 4), "RIFF");
  EXPECT_EQ(Le(file, 4, 4), 36 + size);
  EXPECT_EQ(file.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Le(file, 20, 2), 1u);      // PCM
  EXPECT_EQ(Le(file, 22, 2), 2u);      // channels
  EXPECT_EQ(Le(file, 24, 4), 44100u);  // rate
  // Byte rate 44100 * 2 channels * 2 bytes, and block align 4 on the next line.
  EXPECT_EQ(Le(file, 28, 4), 176400u);
  EXPECT_EQ(Le(file, 32, 2), 4u);
  EXPECT_EQ(Le(file, 34, 2), 16u);
  EXPECT_EQ(file.substr(36, 4), "data");
  EXPECT_EQ(Le(file, 40, 4), size);
  EXPECT_EQ(std::memcmp(file.data() + 44, bytes, size), 0);

  WavReader reader(path);
  EXPECT_EQ(reader.Format(), format);
  EXPECT_EQ(reader.DataBytes(), size);
  std::string back(size + 100, '\0');
  // The buffer has 100 bytes to spare, yet only the data is returned, and a second read at the end
  // gives 0.
  EXPECT_EQ(reader.Read(back.data(), back.size()), size);
  EXPECT_EQ(std::memcmp(back.data(), bytes, size), 0);
  EXPECT_EQ(reader.Read(back.data(), back.size()), 0u);
}

// Zeroing the RIFF and data sizes at offsets 4 and 40 makes the header look unfinished; the reader
// then takes the length from the file, whole frames only: 0.1 s is 4410 frames of 4 bytes, and the
// 2 extra bytes are dropped.
TEST(WavFiles, ARecordingThatWasNeverClosedIsReadUpToTheEndOfTheFile) {
  ScopedTempDir dir;
  const std::string path = dir / "crashed.wav";
  WriteSineWav(path, PcmFormat{}, 0.1);
  std::string file = ReadAll(path);
  for (std::size_t at : {4u, 40u}) std::memset(file.data() + at, 0, 4);  // sizes as at the start
  file += "\x01\x02";                                                    // half a frame at the end
  WriteAll(path, file);

  WavReader reader(path);
  EXPECT_EQ(reader.DataBytes(), 4410u * 4u);
}

// Each case patches a valid header: offset 8 is the form type, 34 bits per sample, 22 channels, 20
// the format tag, 12 the first chunk id and 16 that chunk's size. Every one, and a missing file,
// must throw AudioError.
TEST(WavFiles, FilesThatAreNotSixteenBitPcmAreRefused) {
  ScopedTempDir dir;
  const std::string good = dir / "good.wav";
  WriteSineWav(good, PcmFormat{}, 0.01);
  const std::string valid = ReadAll(good);
  // Overwrites bytes.size() bytes at the offset, leaving the length unchanged.
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string copy = valid;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"riff only", "RIFF"},
      {"not wave", patched(8, "AVI ")},
      {"eight bit", patched(34, std::string("\x08\x00", 2))},
      {"three channels", patched(22, std::string("\x03\x00", 2))},
      {"float samples", patched(20, std::string("\x03\x00", 2))},
      {"no format chunk", patched(12, "junk")},
      {"data before format", valid.substr(0, 12) + valid.substr(36)},
      {"chunk past the end", patched(16, std::string("\xff\xff\xff\x7f", 4))},
      {"text", "This is not a sound file at all."},
  };
  for (const Case& c : cases) {
    // One path is reused for every case; WriteAll truncates it each time.
    const std::string path = dir / "bad.wav";
    WriteAll(path, c.content);
    EXPECT_THROW(WavReader{path}, AudioError) << c.name;
  }
  EXPECT_THROW(WavReader{dir / "missing.wav"}, AudioError);
}

struct EncodeCase {
  PcmFormat format;
  double seconds;
};

class SineThroughLame : public testing::TestWithParam<EncodeCase> {};

// The recording's road: WAV writer, LAME at 128 kbit/s, then libmpg123 to read it back.
TEST_P(SineThroughLame, DecodesWithTheSameFormatRateAndLength) {
  const EncodeCase c = GetParam();
  ScopedTempDir dir;
  const std::string wav = dir / "Slide 0.wav";
  const std::string mp3 = dir / "Slide 0.mp3";
  WriteSineWav(wav, c.format, c.seconds);
  // The expected length is exact, e.g. 2.5 s at 44100 Hz is 110250 frames, so the decoder must
  // report no encoder padding; Seconds then rounds 2.5 s to 2 by halves to even.
  EncodeWavToMp3(wav, mp3, 128);

  Mp3Decoder decoder(mp3);
  EXPECT_EQ(decoder.Format(), c.format);
  const Mp3Details details = decoder.Details();
  EXPECT_EQ(details.Layer, 3);
  EXPECT_EQ(details.BitRate, 128);
  EXPECT_TRUE(details.ConstantBitRate);
  const std::int64_t frames = std::llround(c.seconds * c.format.SampleRate);
  EXPECT_EQ(decoder.LengthFrames(), frames);
  EXPECT_EQ(decoder.Seconds(), WholeSeconds(frames * c.format.BytesPerFrame(), c.format.BytesPerSecond()));

  // 128 kbit/s is 16000 bytes a second, give or take a frame of 418 bytes and the tag.
  const auto size = double(std::filesystem::file_size(mp3));
  // 2.5 s should give about 40000 bytes, within 2000 either way.
  EXPECT_NEAR(size, 16000.0 * c.seconds, 2000.0);

  // The tone survives: decoded samples follow the original closely.
  const auto original = SineWave(c.format, c.seconds);
  const auto decoded = DecodeAll(decoder);
  // Equal sample counts let the samples be compared one by one with no offset.
  ASSERT_EQ(decoded.size(), original.size());
  double error = 0;
  double signal = 0;
  for (std::size_t i = 0; i < original.size(); ++i) {
    error += std::pow(double(decoded[i]) - original[i], 2);
    signal += std::pow(double(original[i]), 2);
  }
  // The squared error must stay below 1% of the signal's energy.
  EXPECT_LT(error / signal, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Formats, SineThroughLame,
                         testing::Values(EncodeCase{PcmFormat{44100, 16, 2}, 2.5},
                                         EncodeCase{PcmFormat{44100, 16, 1}, 1.2},
                                         EncodeCase{PcmFormat{22050, 16, 2}, 0.7}),
                         [](const testing::TestParamInfo<EncodeCase>& info) {
                           // Builds names like 44100Hz2Channels; the three cases differ in rate or
                           // channels, so the names are unique.
                           return std::to_string(info.param.format.SampleRate) + "Hz" +
                                  std::to_string(info.param.format.Channels) + "Channels";
                         });

// Four failures: missing input, non-WAV input, a cancel flag set before starting, and an output
// folder that does not exist. After each the old MP3 must be untouched and the folder must still
// hold only its three files.
TEST(Mp3Encoding, EveryFailureLeavesTheOldMp3AndNoStrayFile) {
  ScopedTempDir dir;
  const std::string wav = dir / "new.wav";
  const std::string mp3 = dir / "narration.mp3";
  WriteSineWav(wav, PcmFormat{}, 0.5);
  WriteAll(mp3, "old narration");

  EXPECT_THROW(EncodeWavToMp3(dir / "missing.wav", mp3, 128), AudioError);
  WriteAll(dir / "text.wav", "not a wav");
  EXPECT_THROW(EncodeWavToMp3(dir / "text.wav", mp3, 128), AudioError);
  // Already true, so the encoding is cancelled before it can finish.
  std::atomic<bool> cancel{true};
  EXPECT_THROW(EncodeWavToMp3(wav, mp3, 128, &cancel), AudioError);
  EXPECT_THROW(EncodeWavToMp3(wav, dir / "no folder/narration.mp3", 128), AudioError);

  EXPECT_EQ(ReadAll(mp3), "old narration");
  EXPECT_EQ(FilesIn(dir.Path()), 3u);  // new.wav, narration.mp3, text.wav

  // A successful run replaces the MP3 and still leaves three files, so nothing temporary stays
  // behind.
  EncodeWavToMp3(wav, mp3, 128);
  EXPECT_NO_THROW(Mp3Decoder{mp3});
  EXPECT_EQ(FilesIn(dir.Path()), 3u);
}

TEST(Mp3Decoding, FilesWithoutMpegAudioAreRefused) {
  ScopedTempDir dir;
  const std::string wav = dir / "tone.wav";
  WriteSineWav(wav, PcmFormat{}, 0.5);
  struct Case {
    const char* name;
    std::string content;
  };
  const Case cases[] = {
      {"empty", ""},
      {"text", std::string(4000, 'x')},
      {"wav", ReadAll(wav)},
      {"zeros", std::string(5000, '\0')},
  };
  for (const Case& c : cases) {
    const std::string path = dir / "bad.mp3";
    WriteAll(path, c.content);
    // Both the decoder and Mp3Seconds must refuse each content.
    EXPECT_THROW(Mp3Decoder{path}, AudioError) << c.name;
    EXPECT_THROW(Mp3Seconds(path), AudioError) << c.name;
  }
  EXPECT_THROW(Mp3Decoder{dir / "missing.mp3"}, AudioError);
}

TEST(Mp3Decoding, ACutOffFileStillPlaysUpToTheCut) {
  ScopedTempDir dir;
  const std::string wav = dir / "tone.wav";
  const std::string mp3 = dir / "tone.mp3";
  WriteSineWav(wav, PcmFormat{}, 2.0);
  EncodeWavToMp3(wav, mp3, 128);
  // Keeps the first 16000 bytes, about one second at 128 kbit/s.
  WriteAll(mp3, ReadAll(mp3).substr(0, 16000));

  Mp3Decoder decoder(mp3);
  const auto decoded = DecodeAll(decoder);
  // Loose bounds on interleaved stereo samples: more than a quarter second, fewer than two
  // seconds.
  EXPECT_GT(decoded.size(), 44100u / 2);
  EXPECT_LT(decoded.size(), 44100u * 2 * 2);
}

TEST(Mp3Decoding, SecondsAreRoundedFromTheDecodedLength) {
  ScopedTempDir dir;
  // 2.4 s rounds to 2, 2.6 s to 3 and 0.2 s to 0; each pass overwrites the same two files.
  for (const auto& [seconds, whole] : {std::pair{2.4, 2}, std::pair{2.6, 3}, std::pair{0.2, 0}}) {
    const std::string wav = dir / "tone.wav";
    const std::string mp3 = dir / "tone.mp3";
    WriteSineWav(wav, PcmFormat{}, seconds);
    EncodeWavToMp3(wav, mp3, 128);
    EXPECT_EQ(Mp3Seconds(mp3), whole) << seconds;
  }
}
