/*
 * Waits for an encoder's run to end, then delivers its Done.
 */
#include "platform/audio/audio_components.h"

namespace lc::audio {

void Mp3Encoder::WaitForEnd() {
  if (Status() != AudioStatus::Idle) {
    DoWaitForEnd();
    Ended();
  }
  DeliverPendingDone();
}

}  // namespace lc::audio
