#include "platform/audio/pcm_format.h"

#include <limits>

namespace lc::audio {

std::int32_t WholeSeconds(std::int64_t bytes, std::int64_t bytesPerSecond) {
  if (bytesPerSecond <= 0 || bytes <= 0) return 0;
  std::int64_t seconds = bytes / bytesPerSecond;
  const std::int64_t rest = bytes % bytesPerSecond;
  // Compare twice the rest with the rate, so no fraction is ever formed.
  const std::int64_t doubled = rest * 2;
  if (doubled > bytesPerSecond || (doubled == bytesPerSecond && seconds % 2 == 1)) ++seconds;
  if (seconds > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return std::int32_t(seconds);
}

}  // namespace lc::audio
