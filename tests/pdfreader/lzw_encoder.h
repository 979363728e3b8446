/*
 * Encodes bytes as LZW codes for the decoder's tests, packed high bit first from nine bits wide; a
 * clear code opens the stream and is sent again whenever the table passes code 4093.
 */
#pragma once

// A small LZW encoder for tests: the reader only decodes, but tests need data with long
// codes, both code-width rules and clear codes.

#include <map>
#include <string>

namespace pdfreader::testing_support {

inline std::string LzwEncode(const std::string& input, bool earlyChange) {
  std::string out;
  unsigned long long bits = 0;
  int bitCount = 0;
  int width = 9;
  auto put = [&](int code) {
    bits = (bits << width) | static_cast<unsigned>(code);
    bitCount += width;
    while (bitCount >= 8) {
      out += static_cast<char>((bits >> (bitCount - 8)) & 0xFF);
      bitCount -= 8;
    }
  };
  std::map<std::string, int> table;
  int next = 258;
  auto reset = [&] {
    table.clear();
    for (int i = 0; i < 256; ++i) table[std::string(1, static_cast<char>(i))] = i;
    next = 258;
  };
  reset();
  put(256);
  std::string current;
  for (char c : input) {
    const std::string extended = current + c;
    if (table.count(extended) != 0) {
      current = extended;
      continue;
    }
    put(table[current]);
    if (next > 4093) {
      put(256);
      reset();
      width = 9;
    } else {
      table[extended] = next;
      // Widens one code early when earlyChange is set: at width 9 the switch to 10 bits comes on
      // adding code 511 instead of 512.
      if (next == (1 << width) - (earlyChange ? 1 : 0)) ++width;
      ++next;
    }
    current = std::string(1, c);
  }
  if (!current.empty()) put(table[current]);
  put(257);
  // The last partial byte is padded with zero bits on its low side.
  if (bitCount > 0) out += static_cast<char>((bits << (8 - bitCount)) & 0xFF);
  return out;
}

}  // namespace pdfreader::testing_support
