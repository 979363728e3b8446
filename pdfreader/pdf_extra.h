#pragma once

// Decimal and date texts of the reader. Every conversion here ignores the process locale:
// PDF numbers always use "." whatever the user's language settings.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdfreader {

// Writes x with "." as separator; decimals > 0 truncates to exactly that many decimals,
// width pads with leading zeros.
std::string RealToText(int width, int decimals, double x);

bool IsNumericText(std::string_view text);
double TextToReal(std::string_view text);

// Local time of day as PDF date text, with the zone of the system's time-zone settings.
std::string NowToPDFText();
std::string DateTimeToPDFText(std::chrono::local_seconds time, bool shift);

// Local offset from UTC in minutes east at the given moment (0 when it cannot be read).
int LocalOffsetMinutes(std::chrono::system_clock::time_point at);

// The current local date and time as a day count since 1899-12-30, written in decimal.
std::string NowDayCountText();

// Decimal text as a 32-bit signed integer; fallback when the whole text is not one.
std::int32_t ParseInt32Def(std::string_view text, std::int32_t fallback);
// The same for 64-bit file offsets.
std::int64_t ParseInt64Def(std::string_view text, std::int64_t fallback);

// Nearest integer, halves to even; values outside 64 bits are clamped, NaN gives 0.
std::int64_t RoundHalfEven(double x);

// The low 32 bits, as a two's-complement 32-bit number.
std::int32_t LowInt32(std::int64_t value);

// Plain decimal text of an integer.
std::string IntToText(std::int64_t value);

}  // namespace pdfreader
