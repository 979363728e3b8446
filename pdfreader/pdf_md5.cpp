/*
 * Computes an MD5 digest of a whole buffer at once. MD5Buffer pads a copy of the input and passes
 * each 64-byte block through Transform, which updates four 32-bit state words in place. The digest
 * is those words written out least significant byte first; MD5ToBytes and MD5ToHex only reformat
 * it.
 */
#include "pdfreader/pdf_md5.h"

#include <vector>

namespace pdfreader {
namespace {

constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n is always between 4 and 23 here, so neither shift reaches 32.
std::uint32_t Rotl(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(std::uint32_t state[4], const std::uint8_t* block) {
  std::uint32_t x[16];
  // Each block is read as sixteen little-endian 32-bit words.
  for (int i = 0; i < 16; ++i)
    x[i] = static_cast<std::uint32_t>(block[i * 4]) | (static_cast<std::uint32_t>(block[i * 4 + 1]) << 8) |
           (static_cast<std::uint32_t>(block[i * 4 + 2]) << 16) | (static_cast<std::uint32_t>(block[i * 4 + 3]) << 24);
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int step = 0; step < 64; ++step) {
    // Each of the four rounds of 16 steps has its own mixing function, word order k and shift row;
    // in round 1, step 17 uses word (5*17+1)%16 = 6.
    const int round = step / 16;
    std::uint32_t f = 0;
    int k = 0;
    switch (round) {
      case 0:
        f = (b & c) | (~b & d);
        k = step;
        break;
      case 1:
        f = (b & d) | (c & ~d);
        k = (5 * step + 1) % 16;
        break;
      case 2:
        f = b ^ c ^ d;
        k = (3 * step + 5) % 16;
        break;
      default:
        f = c ^ (b | ~d);
        k = (7 * step) % 16;
        break;
    }
    const std::uint32_t rotated = Rotl(a + f + kSine[step] + x[k], kShift[round][step % 4]);
    // The four words turn one place each step, and only b takes the new value.
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  // Adding the block's result to the incoming state chains the blocks together.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

}  // namespace

TMD5Digest MD5Buffer(const std::uint8_t* bytes, std::size_t n) {
  // Padding needs nine more bytes, the 0x80 marker and an 8-byte length: 55 bytes fit one 64-byte
  // block, while 56 need two.
  const std::size_t padded = (n + 9 + 63) / 64 * 64;
  std::vector<std::uint8_t> buffer(padded, 0);
  std::copy(bytes, bytes + n, buffer.begin());
  buffer[n] = 0x80;
  // The length is counted in bits and stored least significant byte first in the block's last
  // eight bytes.
  const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
  for (int i = 0; i < 8; ++i)
    buffer[padded - 8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  std::uint32_t state[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  for (std::size_t offset = 0; offset < padded; offset += 64) Transform(state, buffer.data() + offset);
  TMD5Digest digest{};
  for (int i = 0; i < 16; ++i)
    digest[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(state[i / 4] >> (8 * (i % 4)));
  return digest;
}

TMD5Digest MD5String(std::string_view bytes) {
  return MD5Buffer(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string MD5ToBytes(const TMD5Digest& digest) { return std::string(digest.begin(), digest.end()); }

std::string MD5ToHex(const TMD5Digest& digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t byte : digest) {
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

}  // namespace pdfreader
