// How the components start, stop and report their end, and what they do without any
// sound device.
#include "platform/audio/audio_components.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/mp3_decoder.h"
#include "platform/audio/mp3_encode.h"
#include "platform/audio/qt_audio_components.h"
#include "platform/audio/threaded_mp3_encoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "sine_wave.h"
#include "tests/support/scoped_temp_dir.h"

using namespace lc::audio;

namespace {

// No sound server is reachable from this program, whatever the machine has.
class NoSoundServer : public testing::Environment {
 public:
  // SetUp runs before the tests, overwriting PULSE_SERVER so that every PulseAudio client the
  // tests create connects only to that socket path.
  void SetUp() override { ::setenv("PULSE_SERVER", "unix:/nonexistent/leafcast-no-sound", 1); }
};
// Registered during static initialisation; gtest takes ownership of the environment.
const testing::Environment* const kNoSoundServer = testing::AddGlobalTestEnvironment(new NoSoundServer);

// A component whose runs end when the test says so.
class ScriptedComponent : public AudioComponent {
 public:
  // FailRun makes DoRun throw before Runs is counted; clearing EndOnStopWithoutWait lets
  // StopNoWait leave the run going.
  bool FailRun = false;
  bool EndOnStopWithoutWait = true;
  int Runs = 0;
  int Pauses = 0;
  int Resumes = 0;
  // Ends the run from outside, as a device reaching its end would.
  void EndNow() { Ended(); }

 protected:
  void DoRun() override {
    if (FailRun) throw AudioDeviceError("no device");
    ++Runs;
  }
  void DoPause() override { ++Pauses; }
  void DoResume() override { ++Resumes; }
  // A waiting stop always ends the run at once; a stop without waiting ends it only when
  // EndOnStopWithoutWait is set.
  void DoStop(bool wait) override {
    if (wait || EndOnStopWithoutWait) Ended();
  }
};

// Two passes also deliver events posted while the first pass was handling queued ones.
void ProcessEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The second EndNow comes after the run has ended and adds no Done; Done is queued and arrives
// only once the event loop runs.
TEST(AudioComponent, EveryRunEndsWithExactlyOneDoneOnTheEventLoop) {
  ScriptedComponent component;
  QSignalSpy done(&component, &AudioComponent::Done);
  component.Run();
  EXPECT_EQ(component.Status(), AudioStatus::Running);
  component.EndNow();
  component.EndNow();
  EXPECT_EQ(component.Status(), AudioStatus::Idle);
  EXPECT_EQ(done.count(), 0);  // not inside the call that ended it
  ProcessEvents();
  EXPECT_EQ(done.count(), 1);
  component.StopNoWait();  // idle: nothing to end
  component.Stop();
  ProcessEvents();
  EXPECT_EQ(done.count(), 1);
}

// A waiting Stop emits Done itself, and the copy still queued must not arrive again.
TEST(AudioComponent, StopDeliversDoneBeforeItReturnsAndNotAgainLater) {
  ScriptedComponent component;
  QSignalSpy done(&component, &AudioComponent::Done);
  component.Run();
  component.Stop();
  EXPECT_EQ(done.count(), 1);
  ProcessEvents();
  EXPECT_EQ(done.count(), 1);

  // A stop without waiting whose Done is still on its way is settled by a waiting stop.
  component.Run();
  component.StopNoWait();
  EXPECT_EQ(done.count(), 1);
  component.Stop();
  EXPECT_EQ(done.count(), 2);
  ProcessEvents();
  EXPECT_EQ(done.count(), 2);
}

// Run after StopNoWait delivers the pending Done first, while Runs is still 1 and the status is
// Idle.
TEST(AudioComponent, ANewRunFirstReportsTheEndOfThePreviousOne) {
  ScriptedComponent component;
  std::vector<std::pair<int, AudioStatus>> seen;  // runs started and status when Done came
  QObject::connect(&component, &AudioComponent::Done, [&] { seen.emplace_back(component.Runs, component.Status()); });
  component.Run();
  component.StopNoWait();
  component.Run();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, 1);
  EXPECT_EQ(seen[0].second, AudioStatus::Idle);
  ProcessEvents();
  EXPECT_EQ(seen.size(), 1u);  // the first run's queued report is not repeated
  component.Stop();
  EXPECT_EQ(seen.size(), 2u);
}

// A start that throws leaves no run behind, so a later Stop has nothing to end and no Done
// follows.
TEST(AudioComponent, AFailedStartLeavesItIdleWithNoDone) {
  ScriptedComponent component;
  QSignalSpy done(&component, &AudioComponent::Done);
  component.FailRun = true;
  EXPECT_THROW(component.Run(), AudioDeviceError);
  EXPECT_EQ(component.Status(), AudioStatus::Idle);
  component.Stop();
  ProcessEvents();
  EXPECT_EQ(done.count(), 0);

  component.FailRun = false;
  component.Run();
  // A second Run while one is active throws and leaves the active run as it was.
  EXPECT_THROW(component.Run(), AudioError);  // already running
  EXPECT_EQ(component.Status(), AudioStatus::Running);
}

// Pause is ignored unless running, Resume unless paused, so each Do method is called only once
// here.
TEST(AudioComponent, PauseAndResumeOnlyFromTheMatchingState) {
  ScriptedComponent component;
  component.Pause();
  component.Resume();
  EXPECT_EQ(component.Pauses + component.Resumes, 0);
  component.Run();
  component.Resume();
  component.Pause();
  component.Pause();
  EXPECT_EQ(component.Status(), AudioStatus::Paused);
  component.Resume();
  EXPECT_EQ(component.Status(), AudioStatus::Running);
  EXPECT_EQ(component.Pauses, 1);
  EXPECT_EQ(component.Resumes, 1);
  component.Pause();
  component.Stop();  // a paused run can be stopped
  EXPECT_EQ(component.Status(), AudioStatus::Idle);
}

// Members are built in order, so dir exists before the paths use it, and the encoder, declared
// last, is destroyed before the folder goes.
class EncoderTest : public testing::Test {
 protected:
  ScopedTempDir dir;
  QString wav = QString::fromStdString(dir / "Slide 0.wav");
  QString mp3 = QString::fromStdString(dir / "Slide 0.mp3");
  ThreadedMp3Encoder encoder;

  // Each test gets a 3-second WAV; the file names contain a space.
  void SetUp() override {
    WriteSineWav(wav.toStdString(), PcmFormat{}, 3.0);
    encoder.InputFile = wav;
    encoder.OutputFile = mp3;
  }
};

TEST_F(EncoderTest, EncodesAwayFromTheUiThreadAndReportsTheEndOnIt) {
  QThread* doneOn = nullptr;
  // Records which thread Done is delivered on, to compare with the test's own thread.
  QObject::connect(&encoder, &AudioComponent::Done, [&] { doneOn = QThread::currentThread(); });
  QSignalSpy done(&encoder, &AudioComponent::Done);
  encoder.Run();
  EXPECT_EQ(encoder.Status(), AudioStatus::Running);
  // Spins the event loop for up to 20 s until Done arrives.
  ASSERT_TRUE(done.wait(20000));
  EXPECT_EQ(doneOn, QThread::currentThread());
  EXPECT_EQ(encoder.Status(), AudioStatus::Idle);
  EXPECT_TRUE(encoder.ErrorText().isEmpty());
  EXPECT_EQ(Mp3Decoder(mp3.toStdString()).Seconds(), 3);
}

TEST_F(EncoderTest, WaitForEndDeliversDoneBeforeReturning) {
  QSignalSpy done(&encoder, &AudioComponent::Done);
  encoder.Run();
  // WaitForEnd blocks until the encoding is over and emits Done before returning; a second call
  // while idle returns at once.
  encoder.WaitForEnd();
  EXPECT_EQ(done.count(), 1);
  EXPECT_TRUE(QFile::exists(mp3));
  ProcessEvents();
  EXPECT_EQ(done.count(), 1);
  encoder.WaitForEnd();  // idle: returns at once
  EXPECT_EQ(done.count(), 1);
}

TEST_F(EncoderTest, AFailedEncodingEndsWithItsReasonAndKeepsTheOldFile) {
  std::ofstream(mp3.toStdString()) << "old";
  encoder.InputFile = QString::fromStdString(dir / "missing.wav");
  QSignalSpy done(&encoder, &AudioComponent::Done);
  encoder.Run();
  ASSERT_TRUE(done.wait(20000));
  // The error text has to name the missing input, and the old MP3 has to survive the failure.
  EXPECT_TRUE(encoder.ErrorText().contains(QStringLiteral("missing.wav"))) << encoder.ErrorText().toStdString();
  EXPECT_EQ(ReadAll(mp3.toStdString()), "old");

  // The next run starts with a clean slate.
  encoder.InputFile = wav;
  encoder.Run();
  encoder.WaitForEnd();
  // A successful run clears the previous error text.
  EXPECT_TRUE(encoder.ErrorText().isEmpty());
}

TEST_F(EncoderTest, GoingAwayMidwayCancelsWithoutDoneOrHalfAFile) {
  std::ofstream(mp3.toStdString()) << "old";
  // Sixty seconds of input keep the encoding busy when busy is destroyed just below.
  WriteSineWav(wav.toStdString(), PcmFormat{}, 60.0);  // long enough to be cut short
  {
    ThreadedMp3Encoder busy;
    busy.InputFile = wav;
    busy.OutputFile = mp3;
    QObject::connect(&busy, &AudioComponent::Done, [] { ADD_FAILURE() << "Done after destruction"; });
    busy.Run();
  }
  ProcessEvents();
  EXPECT_EQ(ReadAll(mp3.toStdString()), "old");
  // Only the WAV and the old MP3 may remain: the cancelled encoding leaves no file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

// The encoding shares its threads with the program's other work: when every one of them is
// taken, a wait for the end must not wait for a thread.
TEST_F(EncoderTest, WithEveryWorkerBusyAWaitStillEndsTheRunWithOneDone) {
  enum class End { WaitForEnd, Stop };
  for (const End end : {End::WaitForEnd, End::Stop}) {
    SCOPED_TRACE(int(end));
    // Fills every thread of the global pool with a task that spins until release is set, then
    // waits until each has started.
    QThreadPool& pool = *QThreadPool::globalInstance();
    // Shared pointers let the pool tasks own the flags.
    const auto release = std::make_shared<std::atomic<bool>>(false);
    const auto busy = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < pool.maxThreadCount(); ++i)
      pool.start([release, busy] {
        ++*busy;
        while (!*release) QThread::msleep(2);
      });
    while (*busy < pool.maxThreadCount()) QThread::msleep(2);
    // Removes the previous pass's output so the existence check below reflects this pass only.
    QFile::remove(mp3);
    QSignalSpy done(&encoder, &AudioComponent::Done);
    encoder.Run();
    if (end == End::WaitForEnd)
      encoder.WaitForEnd();
    else
      encoder.Stop();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(encoder.Status(), AudioStatus::Idle);
    // WaitForEnd still finishes the encoding without a pool thread, while Stop ends it with no
    // output.
    EXPECT_EQ(QFile::exists(mp3), end == End::WaitForEnd);
    *release = true;
    // After the pool is freed, any encoding task still queued may run; the count checked
    // afterwards must stay at 1.
    pool.waitForDone();
    ProcessEvents();
    EXPECT_EQ(done.count(), 1);
  }
}

// With the server unreachable, the recorder and player both refuse to start, create no file, stay
// idle and never emit Done.
TEST(NoSoundDevice, RecordingAndPlayingRefuseToStartAndStayIdle) {
  ScopedTempDir dir;
  QtAudioComponents audio;
  auto recorder = audio.CreateRecorder();
  recorder->FileName = QString::fromStdString(dir / "Slide 0.wav");
  QSignalSpy recorderDone(recorder.get(), &AudioComponent::Done);
  EXPECT_THROW(recorder->Run(), AudioDeviceError);
  EXPECT_EQ(recorder->Status(), AudioStatus::Idle);
  EXPECT_FALSE(QFile::exists(recorder->FileName));

  const std::string wav = dir / "tone.wav";
  const std::string mp3 = dir / "tone.mp3";
  WriteSineWav(wav, PcmFormat{}, 1.0);
  EncodeWavToMp3(wav, mp3, 128);
  auto player = audio.CreatePlayer();
  QSignalSpy playerDone(player.get(), &AudioComponent::Done);
  // A WAV is refused as a player file, so Run afterwards throws AudioError.
  EXPECT_FALSE(player->SetFileName(QString::fromStdString(wav)));  // not an MP3
  EXPECT_THROW(player->Run(), AudioError);
  ASSERT_TRUE(player->SetFileName(QString::fromStdString(mp3)));
  EXPECT_THROW(player->Run(), AudioDeviceError);
  EXPECT_EQ(player->Status(), AudioStatus::Idle);

  ProcessEvents();
  EXPECT_EQ(recorderDone.count() + playerDone.count(), 0);
  EXPECT_EQ(audio.Mp3Seconds(QString::fromStdString(mp3)), 1);
}
