#pragma once

namespace lc {

// The zoom the track bar and the zoom buttons work in, in percent.
constexpr int kZoomTrackMin = 10;
constexpr int kZoomTrackMax = 400;
constexpr int kZoomButtonStep = 20;

// The zoom as the label and the track bar show it: rounded to a whole percent,
// halves to the even neighbour.
int RoundZoom(double zoom);

}  // namespace lc
