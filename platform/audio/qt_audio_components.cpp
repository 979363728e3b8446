/*
 * Hands out the Qt-backed recorder, the threaded encoder and the player, and measures MP3 files
 * with the decoder.
 */
#include "platform/audio/qt_audio_components.h"

#include "platform/audio/local_path.h"
#include "platform/audio/mp3_decoder.h"
#include "platform/audio/qt_mp3_player.h"
#include "platform/audio/qt_wave_recorder.h"
#include "platform/audio/threaded_mp3_encoder.h"

namespace lc::audio {

std::unique_ptr<WaveRecorder> QtAudioComponents::CreateRecorder() { return std::make_unique<QtWaveRecorder>(); }

std::unique_ptr<Mp3Encoder> QtAudioComponents::CreateEncoder() { return std::make_unique<ThreadedMp3Encoder>(); }

std::unique_ptr<Mp3Player> QtAudioComponents::CreatePlayer() { return std::make_unique<QtMp3Player>(); }

std::int32_t QtAudioComponents::Mp3Seconds(const QString& fileName) {
  // The name is encoded the way the file system takes it; the decoder's AudioError passes straight
  // to the caller.
  return lc::audio::Mp3Seconds(LocalPath(fileName));
}

}  // namespace lc::audio
