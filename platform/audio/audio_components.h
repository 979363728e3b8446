#pragma once

#include "platform/audio/audio_component.h"
#include "platform/audio/pcm_format.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace lc::audio {

// Captures an input device into a WAV file.
class WaveRecorder : public AudioComponent {
  Q_OBJECT
 public:
  using AudioComponent::AudioComponent;

  int Device = 0;  // 0: the desktop's default input
  PcmFormat Format;
  int FramesInBuffer = 4410;
  QString FileName;  // rewritten at every run

  // Bytes the device has delivered since the last Run().
  virtual std::int64_t BytesDelivered() const = 0;
  std::int32_t ElapsedSeconds() const { return WholeSeconds(BytesDelivered(), Format.BytesPerSecond()); }
};

// Encodes a WAV file to MP3 away from the UI thread.
class Mp3Encoder : public AudioComponent {
  Q_OBJECT
 public:
  using AudioComponent::AudioComponent;

  QString InputFile;
  // Replaced only when the encoding has succeeded.
  QString OutputFile;
  int BitRate = 128;  // kbit/s, constant

  // Blocks until the running encoding has ended on its own; its Done has been delivered
  // when this returns.
  void WaitForEnd();

 protected:
  virtual void DoWaitForEnd() = 0;
};

// Plays an MP3 file on an output device.
class Mp3Player : public AudioComponent {
  Q_OBJECT
 public:
  using AudioComponent::AudioComponent;

  int Device = 0;  // 0: the desktop's default output
  int FramesInBuffer = 24576;

  // Opens the file for the next run; false when it cannot be played.
  virtual bool SetFileName(const QString& fileName) = 0;
};

// Makes the components; tests hand the code under test a stand-in.
class AudioComponents {
 public:
  virtual ~AudioComponents() = default;
  virtual std::unique_ptr<WaveRecorder> CreateRecorder() = 0;
  virtual std::unique_ptr<Mp3Encoder> CreateEncoder() = 0;
  virtual std::unique_ptr<Mp3Player> CreatePlayer() = 0;
  // Length of an MP3 file in whole seconds; throws AudioError when it cannot be decoded.
  virtual std::int32_t Mp3Seconds(const QString& fileName) = 0;
};

}  // namespace lc::audio
