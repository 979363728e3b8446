#pragma once

#include <QAudioDevice>
#include <QAudioFormat>

#include "platform/audio/pcm_format.h"

namespace lc::audio {

// Device 0 is the desktop's default; higher numbers count the other devices from 1.
// Throws AudioDeviceError when there is no such device.
QAudioDevice InputDevice(int index);
QAudioDevice OutputDevice(int index);

QAudioFormat ToQtFormat(const PcmFormat& format);

}  // namespace lc::audio
