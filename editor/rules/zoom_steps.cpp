/*
 * Rounds a fractional zoom to a whole int percent.
 */
#include "editor/rules/zoom_steps.h"

#include <cmath>
#include <limits>

namespace lc {

int RoundZoom(double zoom) {
  // NaN and values beyond int range saturate by sign; NaN gives the minimum.
  if (!(zoom > std::numeric_limits<int>::min()) || !(zoom < std::numeric_limits<int>::max()))
    return zoom > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
  const double whole = std::floor(zoom);
  const double rest = zoom - whole;
  // 2.5 gives 2; 3.5 gives 4.
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) return int(whole) + 1;
  return int(whole);
}

}  // namespace lc
