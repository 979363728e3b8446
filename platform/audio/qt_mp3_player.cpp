/*
 * Plays an MP3 file by wrapping its decoder in a read-only QIODevice that a QAudioSink pulls from.
 * SetFileName opens the decoder, and DoRun moves it into a fresh source and starts a new sink.
 * SinkStateChanged reports the end once the source is exhausted or the device fails. Each opened
 * file serves a single run.
 */
#include "platform/audio/qt_mp3_player.h"

#include "platform/audio/audio_devices.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/local_path.h"
#include "platform/audio/mp3_decoder.h"

#include <QAudioSink>
#include <QIODevice>

namespace lc::audio {

// Decodes on demand while the sink reads.
class QtMp3Player::PcmSource final : public QIODevice {
 public:
  explicit PcmSource(std::unique_ptr<Mp3Decoder> decoder) : FDecoder(std::move(decoder)) {}

  const PcmFormat& Format() const { return FDecoder->Format(); }
  bool isSequential() const override { return true; }
  bool atEnd() const override { return FEnded; }

 protected:
  qint64 readData(char* data, qint64 size) override {
    const qint64 frame = FDecoder->Format().BytesPerFrame();
    // Rounds the request down to whole frames, so the sink never gets half a frame: at 4 bytes per
    // frame, a request of 4098 reads 4096.
    const qint64 wanted = size - size % frame;
    if (FEnded || wanted <= 0) return 0;
    const std::size_t got = FDecoder->Read(data, std::size_t(wanted));
    // atEnd then turns true, which lets SinkStateChanged tell the end of the file from a buffer
    // that ran dry.
    if (got == 0) FEnded = true;
    return qint64(got);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::unique_ptr<Mp3Decoder> FDecoder;
  bool FEnded = false;
};

QtMp3Player::QtMp3Player(QObject* parent) : Mp3Player(parent) {}

QtMp3Player::~QtMp3Player() { CloseDevice(); }

bool QtMp3Player::SetFileName(const QString& fileName) {
  try {
    FDecoder = std::make_unique<Mp3Decoder>(LocalPath(fileName));
  } catch (const AudioError&) {
    FDecoder.reset();
  }
  return FDecoder != nullptr;
}

void QtMp3Player::DoRun() {
  if (!FDecoder) throw AudioError("There is no MP3 file to play.");
  const QAudioDevice device = OutputDevice(Device);
  CloseDevice();
  // The old sink is destroyed before the source it reads from is replaced.
  FSink.reset();
  FSource = std::make_unique<PcmSource>(std::move(FDecoder));
  FSource->open(QIODevice::ReadOnly);
  FSink = std::make_unique<QAudioSink>(device, ToQtFormat(FSource->Format()));
  // The buffer size is in bytes: 24576 frames of 16-bit stereo is 98304 bytes.
  FSink->setBufferSize(qsizetype(FramesInBuffer) * FSource->Format().BytesPerFrame());
  connect(FSink.get(), &QAudioSink::stateChanged, this, &QtMp3Player::SinkStateChanged);
  FSink->start(FSource.get());
  if (FSink->error() != QAudio::NoError || FSink->state() == QAudio::StoppedState) {
    // Run() then sets the status back to Idle and passes the exception on.
    CloseDevice();
    throw AudioDeviceError("The sound output device cannot be started.");
  }
}

void QtMp3Player::DoPause() { FSink->suspend(); }

void QtMp3Player::DoResume() { FSink->resume(); }

void QtMp3Player::DoStop(bool) {
  CloseDevice();
  Ended();
}

// The sink falls idle when the decoder has nothing more; it stops by itself only when
// its device fails.
void QtMp3Player::SinkStateChanged() {
  if (!FSink || Status() == AudioStatus::Idle) return;
  const QAudio::State state = FSink->state();
  const bool finished = state == QAudio::IdleState && FSource && FSource->atEnd();
  const bool failed = state == QAudio::StoppedState && FSink->error() != QAudio::NoError;
  if (!finished && !failed) return;
  if (failed) SetErrorText(QStringLiteral("The sound output device stopped working."));
  CloseDevice();
  Ended();
}

void QtMp3Player::CloseDevice() {
  if (!FSink) return;
  // Disconnecting first keeps the StoppedState that stop() causes from being taken as a device
  // failure.
  FSink->disconnect(this);
  FSink->stop();
}

}  // namespace lc::audio
