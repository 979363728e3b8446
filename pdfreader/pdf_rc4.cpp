/*
 * Implements RC4. The key schedule permutes a fresh 256-byte state by the key bytes, repeating a
 * short key. The output loop then XORs each data byte with the next keystream byte, so the result
 * always has the input's length.
 */
#include "pdfreader/pdf_rc4.h"

#include "pdfreader/pdf_limits.h"

#include <array>
#include <cstdint>
#include <utility>

namespace pdfreader {

std::string RC4Crypt(std::string_view key, std::string_view data) {
  if (key.empty()) throw EPDFError("RC4 key is empty");
  std::array<std::uint8_t, 256> s{};
  for (std::size_t i = 0; i < 256; ++i) s[i] = static_cast<std::uint8_t>(i);
  std::uint8_t j = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    j = static_cast<std::uint8_t>(j + s[i] + static_cast<std::uint8_t>(key[i % key.size()]));
    std::swap(s[i], s[j]);
  }
  std::string out(data.size(), '\0');
  std::uint8_t i = 0;
  j = 0;
  for (std::size_t n = 0; n < data.size(); ++n) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    out[n] = static_cast<char>(static_cast<std::uint8_t>(data[n]) ^ s[static_cast<std::uint8_t>(s[i] + s[j])]);
  }
  return out;
}

}  // namespace pdfreader
