/*
 * Converts numbers and dates to and from text without the locale: integers through to_chars and
 * from_chars, reals through a fixed-point form built from a 15-digit scientific rendering. Parsing
 * reals splits at the dot and reads the whole part and at most nine fraction digits as 32-bit
 * integers. Dates are local wall time, made from the system clock plus the offset that localtime_r
 * reports for the present moment, and that same offset supplies the zone suffix of PDF date text.
 */
#include "pdfreader/pdf_extra.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace pdfreader {
namespace {

constexpr int kSignificantDigits = 15;

// Control characters and space are trimmed; bytes above 127 are not, since the test is on unsigned
// char.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= 32; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);
  return text;
}

// Shortest fixed-point text with up to 15 significant digits; "0.00" where that would need an
// exponent (non-zero magnitudes below 0.00001, or 16 and more integer digits).
std::string GeneralText(double x) {
  if (x == 0) return "0";
  if (!std::isfinite(x)) return "0.00";
  char buf[64];
  // Precision 14 after the point gives 15 significant digits, already rounded: 1234.5 becomes
  // 1.23450000000000e+03.
  const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t ePos = sci.find('e');
  const bool negative = sci.front() == '-';
  std::string digits;
  for (char c : sci.substr(0, ePos))
    if (c >= '0' && c <= '9') digits += c;
  int exponent = 0;
  // from_chars accepts no '+' sign, so it is stepped over before the exponent digits.
  std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
  // Rounding to 15 digits can raise the exponent: 999999999999999.9 becomes 1.00000000000000e+15
  // and so gives "0.00".
  if (exponent >= kSignificantDigits || exponent < -5) return "0.00";
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  // 0.00012 has exponent -4 and digits "12": three zeros after "0." give "0.00012".
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    // Digits that end within the integer part are padded: 1.5e+03 gives "15" and then "1500";
    // otherwise 1234.5 splits into "1234" and "5".
    if (digits.size() <= intDigits) {
      out += digits;
      out.append(intDigits - digits.size(), '0');
    } else {
      out += digits.substr(0, intDigits);
      out += '.';
      out += digits.substr(intDigits);
    }
  }
  return out;
}

std::string TwoDigits(long long v) {
  std::string s = IntToText(v);
  return s.size() < 2 ? "0" + s : s;
}

}  // namespace

std::string IntToText(std::int64_t value) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

std::string RealToText(int width, int decimals, double x) {
  std::string text = GeneralText(x);
  const std::size_t dot = text.find('.');
  // Without decimals the fraction is cut off, not rounded: 2.9 becomes "2".
  if (dot != std::string::npos && decimals <= 0) text.resize(dot);
  if (decimals > 0) {
    if (text.find('.') == std::string::npos) text += '.';
    const std::size_t point = text.find('.');
    // Appending zeros and then cutting at the wanted length both pads and truncates: 2.5 with 3
    // decimals becomes "2.500", 1.239 with 2 becomes "1.23".
    text.append(static_cast<std::size_t>(decimals) + 10, '0');
    text.resize(point + 1 + static_cast<std::size_t>(decimals));
  }
  // The zeros go in front of the whole text, a sign included.
  if (width > 0 && text.size() < static_cast<std::size_t>(width))
    text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

bool IsNumericText(std::string_view text) {
  text = Trim(text);
  // Text whose first '-' is not at the start is rejected; empty or blank text has no bad character
  // and counts as numeric, which TextToReal turns into 0.
  const std::size_t minus = text.find('-');
  if (minus != std::string_view::npos && minus != 0) return false;
  int dots = 0;
  for (char c : text) {
    if (c == '.')
      ++dots;
    else if (c != '-' && (c < '0' || c > '9'))
      return false;
  }
  return dots <= 1;
}

namespace {

// Whole decimal text, with an optional leading "+" as decimal text sometimes carries one.
template <typename TInt>
TInt ParseIntDef(std::string_view text, TInt fallback) {
  TInt value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  // A lone "+", empty text, trailing characters and values out of range all give the fallback.
  if (first != last && *first == '+') ++first;
  const auto res = std::from_chars(first, last, value);
  if (res.ec != std::errc() || res.ptr != last || text.empty()) return fallback;
  return value;
}

}  // namespace

std::int32_t ParseInt32Def(std::string_view text, std::int32_t fallback) { return ParseIntDef(text, fallback); }

std::int64_t ParseInt64Def(std::string_view text, std::int64_t fallback) { return ParseIntDef(text, fallback); }

double TextToReal(std::string_view text) {
  if (!IsNumericText(text)) return 0;
  text = Trim(text);
  const std::size_t dot = text.find('.');
  // Without a dot the whole text must fit in 32 bits, else the result is 0.
  if (dot == std::string_view::npos) return ParseInt32Def(text, 0);
  std::int64_t whole = ParseInt32Def(text.substr(0, dot), 0);
  // The sign comes from the text, not the whole part, since "-0.5" has whole part 0: "-3.25" gives
  // 3 + 25/100, negated to -3.25.
  if (whole < 0) whole = -whole;
  // At most nine fraction digits are read, which always fit in an int32; later digits are dropped.
  const std::string_view fraction = text.substr(dot + 1, 9);
  double part = 0;
  if (!fraction.empty()) part = ParseInt32Def(fraction, 0) / std::pow(10.0, static_cast<double>(fraction.size()));
  const double value = static_cast<double>(whole) + part;
  return text.find('-') != std::string_view::npos ? -value : value;
}

std::int64_t RoundHalfEven(double x) {
  if (std::isnan(x)) return 0;
  constexpr double kMax = 9.2233720368547748e18;  // 2^63
  // 2^63 is exactly representable and just out of range; -2^63 itself converts exactly, so only
  // values below it clamp. Halves go to even: 2.5 gives 2, 3.5 gives 4.
  if (x >= kMax) return std::numeric_limits<std::int64_t>::max();
  if (x < -kMax) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(std::nearbyint(x));  // default rounding mode: halves to even
}

std::int32_t LowInt32(std::int64_t value) {
  // Going through unsigned types keeps the bit pattern: 0x100000005 gives 5, 0xFFFFFFFF gives -1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

int LocalOffsetMinutes(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  // tm_gmtoff counts seconds east of UTC; a failed conversion counts as UTC.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::string DateTimeToPDFText(std::chrono::local_seconds time, bool shift) {
  using namespace std::chrono;
  // The offset is that of the present moment, not of the given time, for both the zone text and
  // the shift.
  const int offset = LocalOffsetMinutes(system_clock::now());
  std::string zone = "Z";
  if (offset != 0) {
    const int magnitude = offset < 0 ? -offset : offset;
    // An offset of -330 gives magnitude 330 and the zone "-05'30'".
    zone = (offset > 0 ? "+" : "-") + TwoDigits(magnitude / 60) + "'" + TwoDigits(magnitude % 60) + "'";
  }
  // With shift, time is taken as UTC and moved to local time by the offset.
  if (shift && offset != 0) time += minutes(offset);
  const auto day = floor<days>(time);
  const year_month_day ymd{day};
  const hh_mm_ss hms{time - day};
  std::string year = IntToText(static_cast<int>(ymd.year()));
  if (year.size() < 4) year.insert(0, 4 - year.size(), '0');
  return "D:" + year + TwoDigits(static_cast<unsigned>(ymd.month())) + TwoDigits(static_cast<unsigned>(ymd.day())) +
         TwoDigits(hms.hours().count()) + TwoDigits(hms.minutes().count()) + TwoDigits(hms.seconds().count()) + zone;
}

namespace {
std::chrono::local_seconds LocalNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto utc = floor<seconds>(now);
  // Floors to whole seconds and adds the offset, so the result is already local wall time;
  // NowToPDFText therefore passes shift false, as true would add the offset twice.
  return local_seconds{utc.time_since_epoch()} + minutes(LocalOffsetMinutes(now));
}
}  // namespace

std::string NowToPDFText() { return DateTimeToPDFText(LocalNow(), false); }

std::string NowDayCountText() {
  using namespace std::chrono;
  // Day 0 of the count is 1899-12-30, so 1970-01-01 is day 25569.
  const double days = 25569.0 + static_cast<double>(LocalNow().time_since_epoch().count()) / 86400.0;
  // A five-digit day count leaves ten of the 15 significant digits for the fraction of the day.
  return GeneralText(days);
}

}  // namespace pdfreader
