#pragma once

// MD5 as RFC 1321 defines it. It serves only to read old encrypted files and to make
// document IDs; nothing here relies on it for security.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdfreader {

using TMD5Digest = std::array<std::uint8_t, 16>;

TMD5Digest MD5Buffer(const std::uint8_t* bytes, std::size_t n);
TMD5Digest MD5String(std::string_view bytes);
std::string MD5ToBytes(const TMD5Digest& digest);
std::string MD5ToHex(const TMD5Digest& digest);

}  // namespace pdfreader
