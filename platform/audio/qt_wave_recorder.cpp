/*
 * Records from an input device into a WAV file. DoRun opens FWriter, wraps it in a FileSink that
 * counts every delivered byte into FBytes, and starts a QAudioSource that pushes into that sink;
 * pause and resume go straight to the source. Stop, destruction and a device failure seen by
 * SourceStateChanged all end in CloseDevice. It stops the source, then moves any write failure the
 * sink held, and any failure to close the file, into the error text.
 */
#include "platform/audio/qt_wave_recorder.h"

#include "platform/audio/audio_devices.h"
#include "platform/audio/audio_error.h"
#include "platform/audio/local_path.h"

#include <QAudioSource>
#include <QFile>
#include <QIODevice>

namespace lc::audio {

// The device writes its captured samples here; they go straight into the WAV file.
class QtWaveRecorder::FileSink final : public QIODevice {
 public:
  FileSink(WavWriter& writer, std::int64_t& bytes) : FWriter(writer), FBytes(bytes) {}

  QString Failure;

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  // Called by the source with each captured block; the count grows before the failure check, so
  // BytesDelivered keeps rising after a failed write, and returning `size` tells the source the
  // whole block was taken.
  qint64 writeData(const char* data, qint64 size) override {
    if (size <= 0) return 0;
    FBytes += size;
    if (Failure.isEmpty()) {
      try {
        FWriter.Write(data, std::size_t(size));
      } catch (const AudioError& error) {
        // The device keeps delivering; the clock still counts what it brought.
        Failure = QString::fromUtf8(error.what());
      }
    }
    return size;
  }

 private:
  WavWriter& FWriter;
  std::int64_t& FBytes;
};

QtWaveRecorder::QtWaveRecorder(QObject* parent) : WaveRecorder(parent) {}

QtWaveRecorder::~QtWaveRecorder() { CloseDevice(); }

void QtWaveRecorder::DoRun() {
  const QAudioDevice device = InputDevice(Device);
  FSource.reset();
  // The count restarts for each recording; the sink holds references to FWriter and FBytes, so
  // both must outlive it.
  FBytes = 0;
  FWriter.Open(LocalPath(FileName), Format);
  FSink = std::make_unique<FileSink>(FWriter, FBytes);
  FSink->open(QIODevice::WriteOnly);
  FSource = std::make_unique<QAudioSource>(device, ToQtFormat(Format));
  // The buffer is sized in whole frames: for example, 1024 frames of 16-bit stereo (4 bytes a
  // frame) asks for 4096 bytes.
  FSource->setBufferSize(qsizetype(FramesInBuffer) * Format.BytesPerFrame());
  connect(FSource.get(), &QAudioSource::stateChanged, this, &QtWaveRecorder::SourceStateChanged);
  FSource->start(FSink.get());
  // A source that reports an error or is already stopped right after start means the device did
  // not start; the file just opened is removed before throwing.
  if (FSource->error() != QAudio::NoError || FSource->state() == QAudio::StoppedState) {
    CloseDevice();
    QFile::remove(FileName);
    throw AudioDeviceError("The sound input device cannot be started.");
  }
}

void QtWaveRecorder::DoPause() { FSource->suspend(); }

void QtWaveRecorder::DoResume() { FSource->resume(); }

void QtWaveRecorder::DoStop(bool) {
  CloseDevice();
  Ended();
}

// The source stops by itself only when its device fails; what was captured so far is
// kept.
void QtWaveRecorder::SourceStateChanged() {
  // Only a stop that carries an error counts here, and a recorder already back to Idle has ended,
  // so it is not ended twice.
  if (!FSource || FSource->state() != QAudio::StoppedState || FSource->error() == QAudio::NoError) return;
  if (Status() == AudioStatus::Idle) return;
  CloseDevice();
  // A write or close failure that CloseDevice just recorded is kept in place of the general
  // message.
  if (ErrorText().isEmpty()) SetErrorText(QStringLiteral("The sound input device stopped working."));
  Ended();
}

void QtWaveRecorder::CloseDevice() {
  if (FSource) {
    // Disconnecting first keeps the stop below from calling SourceStateChanged again.
    FSource->disconnect(this);
    FSource->stop();
  }
  if (FSink && !FSink->Failure.isEmpty()) SetErrorText(FSink->Failure);
  try {
    FWriter.Close();
  } catch (const AudioError& error) {
    SetErrorText(QString::fromUtf8(error.what()));
  }
}

}  // namespace lc::audio
