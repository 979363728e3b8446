// Recording and playing through real devices: a private sound server's null output and
// its monitor. Skipped, saying why, where no such server can be started.
#include "platform/audio/audio_error.h"
#include "platform/audio/mp3_decoder.h"
#include "platform/audio/mp3_encode.h"
#include "platform/audio/qt_audio_components.h"
#include "platform/audio/wav_reader.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "null_sound_server.h"
#include "sine_wave.h"
#include "tests/support/scoped_temp_dir.h"

using namespace lc::audio;

TEST(SoundDevice, RecordsIntoAWavFileThatEncodesToAnMp3OfTheSameLength) {
  SKIP_WITHOUT_SOUND_SERVER();
  ScopedTempDir dir;
  QtAudioComponents audio;
  auto recorder = audio.CreateRecorder();
  recorder->FileName = QString::fromStdString(dir / "Slide 0.wav");
  QSignalSpy done(recorder.get(), &AudioComponent::Done);
  recorder->Run();
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder->ElapsedSeconds() >= 1; }, 30000));
  EXPECT_EQ(recorder->Status(), AudioStatus::Running);
  EXPECT_GE(recorder->ElapsedSeconds(), 1);

  // Paused for a while of the device's time, which is what is tested: what was on its way
  // when the pause came arrives first, then the device brings (almost) nothing.
  recorder->Pause();
  EXPECT_EQ(recorder->Status(), AudioStatus::Paused);
  QTest::qWait(300);
  const std::int64_t paused = recorder->BytesDelivered();
  QTest::qWait(700);
  EXPECT_LT(recorder->BytesDelivered() - paused, PcmFormat{}.BytesPerSecond() / 4);
  recorder->Resume();
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder->BytesDelivered() > paused; }, 30000));
  EXPECT_GT(recorder->BytesDelivered(), paused);

  recorder->Stop();
  EXPECT_EQ(done.count(), 1);
  EXPECT_TRUE(recorder->ErrorText().isEmpty()) << recorder->ErrorText().toStdString();
  const std::int64_t bytes = recorder->BytesDelivered();
  WavReader wav(recorder->FileName.toStdString());
  EXPECT_EQ(wav.Format(), (PcmFormat{44100, 16, 2}));
  EXPECT_EQ(std::int64_t(wav.DataBytes()), bytes - bytes % 4);

  const std::string mp3 = dir / "Slide 0.mp3";
  EncodeWavToMp3(recorder->FileName.toStdString(), mp3, 128);
  Mp3Decoder decoder(mp3);
  EXPECT_EQ(decoder.LengthFrames(), std::int64_t(wav.DataBytes() / 4));
  EXPECT_EQ(decoder.Seconds(), recorder->ElapsedSeconds());
}

TEST(SoundDevice, PlaysAnMp3ToItsEndOrUntilStopped) {
  SKIP_WITHOUT_SOUND_SERVER();
  ScopedTempDir dir;
  const std::string wav = dir / "tone.wav";
  const std::string mp3 = dir / "tone.mp3";
  WriteSineWav(wav, PcmFormat{}, 1.0);
  EncodeWavToMp3(wav, mp3, 128);

  QtAudioComponents audio;
  auto player = audio.CreatePlayer();
  QSignalSpy done(player.get(), &AudioComponent::Done);
  ASSERT_TRUE(player->SetFileName(QString::fromStdString(mp3)));
  QElapsedTimer clock;
  clock.start();
  player->Run();
  ASSERT_TRUE(done.wait(10000));
  EXPECT_GE(clock.elapsed(), 700);  // played at its own pace, not dumped
  EXPECT_EQ(player->Status(), AudioStatus::Idle);
  EXPECT_TRUE(player->ErrorText().isEmpty()) << player->ErrorText().toStdString();

  WriteSineWav(wav, PcmFormat{}, 20.0);
  EncodeWavToMp3(wav, mp3, 128);
  ASSERT_TRUE(player->SetFileName(QString::fromStdString(mp3)));
  player->Run();
  QTest::qWait(300);  // a moment of playing, then the user's pause: the scene tested
  player->Pause();
  EXPECT_EQ(player->Status(), AudioStatus::Paused);
  player->Resume();
  player->Stop();
  EXPECT_EQ(done.count(), 2);
  EXPECT_EQ(player->Status(), AudioStatus::Idle);
}

// What is played comes back through the recorder sample for sample: the capture keeps
// byte order, channels and rate.
TEST(SoundDevice, RecordsTheToneThatIsPlayed) {
  SKIP_WITHOUT_SOUND_SERVER();
  const int loopback = LoopbackDevice();
  if (loopback < 0) GTEST_SKIP() << "The sound server's loopback input is not listed.";
  ScopedTempDir dir;
  const std::string wav = dir / "tone.wav";
  const std::string mp3 = dir / "tone.mp3";
  WriteSineWav(wav, PcmFormat{}, 8.0, 441.0);
  EncodeWavToMp3(wav, mp3, 128);

  QtAudioComponents audio;
  auto player = audio.CreatePlayer();
  auto recorder = audio.CreateRecorder();
  recorder->Device = loopback;
  recorder->FileName = QString::fromStdString(dir / "recorded.wav");
  ASSERT_TRUE(player->SetFileName(QString::fromStdString(mp3)));
  player->Run();
  recorder->Run();
  // Two seconds recorded: the tone fills the last half second of them.
  const std::int64_t enough = PcmFormat{}.BytesPerSecond() * 2;
  EXPECT_TRUE(QTest::qWaitFor([&] { return recorder->BytesDelivered() >= enough; }, 30000));
  recorder->Stop();
  player->Stop();

  WavReader reader(recorder->FileName.toStdString());
  std::vector<std::int16_t> samples(reader.DataBytes() / 2);
  reader.Read(reinterpret_cast<char*>(samples.data()), samples.size() * 2);
  const std::size_t frames = 44100 / 2;  // the last half second
  ASSERT_GT(samples.size(), frames * 2);
  double power = 0;
  int crossings = 0;
  double channelDifference = 0;
  for (std::size_t f = samples.size() / 2 - frames; f < samples.size() / 2; ++f) {
    const double left = samples[2 * f];
    power += left * left;
    channelDifference += std::abs(left - samples[2 * f + 1]);
    if (f > 0 && (samples[2 * f - 2] < 0) != (left < 0)) ++crossings;
  }
  EXPECT_GT(std::sqrt(power / frames), 5000.0);  // the tone is 0.5 of full scale
  EXPECT_NEAR(crossings, 441, 25);               // twice 441 Hz in half a second
  EXPECT_LT(channelDifference / frames, 200.0);  // both channels carry it
}
