#pragma once

#include <cstdint>

namespace lc {

// A filtered sum as a byte: rounded to the nearest whole number, halves away from zero,
// and held to 0..255; the same as clamping std::lround, which compilers leave as a call on
// the baseline processor, while this stays a few instructions in the filters' inner loops.
inline std::uint8_t RoundToByte(float value)
{
    if (!(value > 0.0f))
        return 0;
    if (value >= 255.0f)
        return 255;
    const int whole = int(value);
    // Exact: below 256 the fraction of a float is the low bits of its own mantissa.
    return std::uint8_t(whole + (value - float(whole) >= 0.5f ? 1 : 0));
}

} // namespace lc
