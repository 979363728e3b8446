/*
 * Expands printf-like directives in one left-to-right pass, copying literal text and appending
 * formatted arguments. Each directive is parsed into index, alignment, width, precision and type.
 * If any part fails, or the argument is missing or of the wrong kind, only the "%" is copied and
 * scanning resumes right after it, so the rest of the directive comes out as plain text.
 */
#include "common/safe_format.h"

#include "platform/ascii_case.h"

#include <charconv>

namespace common {

namespace {

// Reads up to three digits; false when there are more (a width of 1000 is never meant).
bool ReadNumber(std::string_view format, size_t& i, int& value, bool& present) {
  size_t start = i;
  while (i < format.size() && format[i] >= '0' && format[i] <= '9') ++i;
  present = i > start;
  // With at most three digits, from_chars cannot overflow an int, so its result needs no check.
  // For example, "%1000s" fails here.
  if (i - start > 3) return false;
  value = 0;
  if (present) std::from_chars(format.data() + start, format.data() + i, value);
  return true;
}

std::string Pad(std::string text, int width, bool left) {
  if (static_cast<int>(text.size()) >= width) return text;
  const std::string fill(static_cast<size_t>(width) - text.size(), ' ');
  return left ? text + fill : fill + text;
}

}  // namespace

std::string FormatText(std::string_view format, const std::vector<FormatArg>& args) {
  std::string out;
  // An indexed directive moves this on as well. After "%2:s", a following "%s" takes the argument
  // at index 3.
  size_t next = 0;  // argument taken by a directive without index
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c != '%') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    const size_t start = i++;
    bool ok = true;
    int index = -1;
    int number = 0;
    bool present = false;
    ok = ReadNumber(format, i, number, present);
    if (ok && present && i < format.size() && format[i] == ':') {
      index = number;
      ++i;
      ok = ReadNumber(format, i, number, present);
    }
    bool left = false;
    // A '-' counts only when no digits came just before it, so "%-5s" pads on the right and "%5-s"
    // fails on type '-'.
    if (ok && !present && i < format.size() && format[i] == '-') {
      left = true;
      ++i;
      ok = ReadNumber(format, i, number, present);
    }
    const int width = present ? number : 0;
    int precision = -1;
    if (ok && i < format.size() && format[i] == '.') {
      ++i;
      // A '.' with no digits after it fails the whole directive.
      ok = ReadNumber(format, i, precision, present) && present;
    }
    const char type = i < format.size() ? platform::AsciiLower(format[i]) : '\0';
    const size_t argIndex = index >= 0 ? static_cast<size_t>(index) : next;
    std::string piece;
    if (ok && argIndex < args.size()) {
      const FormatArg& arg = args[argIndex];
      if (type == 's' && std::holds_alternative<std::string>(arg)) {
        piece = std::get<std::string>(arg);
        if (precision >= 0 && static_cast<size_t>(precision) < piece.size())
          piece.resize(static_cast<size_t>(precision));
      } else if ((type == 'd' || type == 'u' || type == 'x') && std::holds_alternative<std::int64_t>(arg)) {
        char buffer[32];
        const auto value = std::get<std::int64_t>(arg);
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, type == 'x' ? 16 : 10);
        piece.assign(buffer, result.ptr);
        const bool negative = !piece.empty() && piece.front() == '-';
        if (negative) piece.erase(0, 1);
        // Precision pads the digits, not the sign: -7 with "%.3d" gives "-007".
        if (precision > static_cast<int>(piece.size()))
          piece.insert(0, static_cast<size_t>(precision) - piece.size(), '0');
        // to_chars writes hex in lowercase, so the digits are raised to uppercase here.
        if (type == 'x') piece = platform::AsciiUpper(piece);
        if (negative) piece.insert(0, 1, '-');
      } else {
        ok = false;
      }
    } else {
      ok = false;
    }
    if (!ok) {
      // Copy the directive through unchanged and go on after its "%".
      out += format.substr(start, 1);
      i = start + 1;
      continue;
    }
    // Width counts bytes, and Pad only widens; a longer piece is never cut.
    out += Pad(std::move(piece), width, left);
    next = argIndex + 1;
    ++i;
  }
  return out;
}

}  // namespace common
