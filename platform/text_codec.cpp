/*
 * Checks text for strict UTF-8 and converts other encodings to UTF-8 through iconv. The check
 * decodes each sequence to its code point, so it also rejects forms that a plain byte-pattern test
 * would pass. The conversion gives iconv the whole input and drains its output in 4096-byte
 * chunks.
 */
#include "platform/text_codec.h"

#include <iconv.h>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace platform {

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    size_t extra = 0;
    std::uint32_t code = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      code = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      code = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      code = b & 0x07;
    } else {
      // Continuation bytes 0x80-0xBF and the bytes 0xF8-0xFF are never valid as a first byte.
      return false;
    }
    // i + extra is the index of the last continuation byte. For example, a lone 0xC3 at index 0 of
    // a 1-byte input gives 0 + 1 >= 1 and fails.
    if (i + extra >= bytes.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr std::uint32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
    // kMinimum is indexed by the number of continuation bytes. For example, C0 80 decodes to 0,
    // which is below 0x80, and is rejected as overlong.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<std::string> ConvertToUtf8(std::string_view bytes, const char* encoding) {
  const iconv_t cd = ::iconv_open("UTF-8", encoding);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Closes the conversion descriptor on every return path.
  const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, ::iconv_close);
  std::string out;
  // iconv takes a non-const input pointer, so the bytes are copied into a writable string.
  std::string input(bytes);
  char* in = input.data();
  size_t inLeft = input.size();
  char buffer[4096];
  for (;;) {
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // Empty input passes a null input pointer, which only resets the conversion state, and then
    // goes on to the flush below.
    const size_t rc = ::iconv(cd, inLeft > 0 ? &in : nullptr, &inLeft, &outPtr, &outLeft);
    // Output is kept even from a failing call. E2BIG means the buffer filled up, so the loop
    // continues with a fresh one.
    out.append(buffer, sizeof buffer - outLeft);
    if (rc != static_cast<size_t>(-1)) {
      if (inLeft == 0) {
        // Flush any shift state.
        outPtr = buffer;
        outLeft = sizeof buffer;
        ::iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        return out;
      }
      continue;
    }
    // Any other error, such as an invalid or incomplete sequence, means the bytes are not valid in
    // the encoding.
    if (errno != E2BIG) return std::nullopt;
  }
}

}  // namespace platform
