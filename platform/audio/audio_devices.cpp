/*
 * Turns device numbers into Qt audio devices, and a PCM format into the matching Qt format.
 */
#include "platform/audio/audio_devices.h"

#include "platform/audio/audio_error.h"

#include <QMediaDevices>

namespace lc::audio {

namespace {

QAudioDevice Pick(const QAudioDevice& preferred, const QList<QAudioDevice>& all, int index, const char* error) {
  // QList::value gives a null device for any index out of range, including negative ones, so a bad
  // number ends in the error. For example, index 2 picks the second listed device.
  QAudioDevice device = index == 0 ? preferred : all.value(index - 1);
  if (device.isNull()) throw AudioDeviceError(error);
  return device;
}

}  // namespace

QAudioDevice InputDevice(int index) {
  return Pick(QMediaDevices::defaultAudioInput(), QMediaDevices::audioInputs(), index,
              "There is no sound input device to record from.");
}

QAudioDevice OutputDevice(int index) {
  return Pick(QMediaDevices::defaultAudioOutput(), QMediaDevices::audioOutputs(), index,
              "There is no sound output device to play on.");
}

QAudioFormat ToQtFormat(const PcmFormat& format) {
  QAudioFormat qt;
  qt.setSampleRate(format.SampleRate);
  qt.setChannelCount(format.Channels);
  // 8-bit samples are unsigned, as in WAV files. Any other width, such as 24, becomes Unknown.
  switch (format.BitsPerSample) {
    case 8:
      qt.setSampleFormat(QAudioFormat::UInt8);
      break;
    case 16:
      qt.setSampleFormat(QAudioFormat::Int16);
      break;
    case 32:
      qt.setSampleFormat(QAudioFormat::Int32);
      break;
    default:
      qt.setSampleFormat(QAudioFormat::Unknown);
      break;
  }
  return qt;
}

}  // namespace lc::audio
