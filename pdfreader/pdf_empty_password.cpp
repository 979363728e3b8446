/*
 * Tests whether the empty user password opens a file of the standard security handler, for
 * revisions 4, 5 and 6, by recomputing what the U entry must hold and comparing. Revision 4 builds
 * an MD5 key from O, P and the document ID and checks the first 16 bytes of U after twenty RC4
 * passes. Revision 5 compares U with SHA-256 of U's own salt, and any other revision uses the
 * revision 6 hash that mixes SHA-2 and AES rounds. The small helpers only move bytes between
 * std::string and nettle's byte pointers.
 */
#include "pdfreader/pdf_empty_password.h"

#include "pdfreader/pdf_md5.h"
#include "pdfreader/pdf_password_padding.h"
#include "pdfreader/pdf_rc4.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>
#include <nettle/nettle-meta.h>
#include <nettle/sha2.h>

#include <algorithm>
#include <cstdint>

namespace pdfreader {
namespace {

std::string Md5(const std::string& s) { return MD5ToBytes(MD5String(s)); }

std::string Bytes(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

const std::uint8_t* Data(const std::string& s) { return reinterpret_cast<const std::uint8_t*>(s.data()); }

// A digest by one of the library's SHA-2 hashes (nettle_sha256, nettle_sha384, nettle_sha512).
std::string Digest(const nettle_hash& kind, const std::string& data) {
  // Large enough for any of the three hash contexts, so one buffer serves whichever kind is
  // passed; out likewise holds the longest, 64-byte, digest.
  union {
    sha256_ctx Short;
    sha512_ctx Long;  // also SHA-384's
  } context;
  kind.init(&context);
  kind.update(&context, data.size(), Data(data));
  std::uint8_t out[SHA512_DIGEST_SIZE];
  kind.digest(&context, kind.digest_size, out);
  return Bytes(out, kind.digest_size);
}

// AES-128 in CBC mode without padding; key and iv are 16 bytes, data a whole number of blocks.
std::string Aes128Cbc(const std::string& key, const std::string& iv, const std::string& data) {
  // Wrong sizes give an empty string, which the caller's size checks turn into a failed test.
  if (key.size() != AES128_KEY_SIZE || iv.size() != AES_BLOCK_SIZE || data.size() % AES_BLOCK_SIZE != 0) return {};
  aes128_ctx context;
  aes128_set_encrypt_key(&context, Data(key));
  std::uint8_t chain[AES_BLOCK_SIZE];
  std::copy(iv.begin(), iv.end(), chain);
  std::string out(data.size(), '\0');
  cbc_aes128_encrypt(&context, chain, data.size(), reinterpret_cast<std::uint8_t*>(out.data()), Data(data));
  return out;
}

// The revision 6 hash of a password with a salt (no user key: the user password's test).
std::string Revision6Hash(const std::string& password, const std::string& salt) {
  std::string k = Digest(nettle_sha256, password + salt);
  std::string e;
  // Round 0 never reads the back of the still-empty e, because round < 64 already holds; after 64
  // rounds the loop goes on only while the last byte of the latest e exceeds round - 32, e.g. a
  // last byte of 32 or less ends it at once.
  for (int round = 0; round < 64 || static_cast<unsigned char>(e.back()) > round - 32; ++round) {
    std::string k1;
    const std::string unit = password + k;
    k1.reserve(unit.size() * 64);
    // Sixty-four copies make the block a multiple of 16 bytes whatever the length of password and
    // k, as the CBC step requires.
    for (int i = 0; i < 64; ++i) k1 += unit;
    if (k.size() < 32) return {};
    e = Aes128Cbc(k.substr(0, 16), k.substr(16, 16), k1);
    if (e.size() < 16) return {};
    unsigned sum = 0;
    // The sum of the first 16 bytes mod 3 picks the next hash; since 256 leaves 1 mod 3, this
    // equals those 16 bytes read as one number mod 3.
    for (int i = 0; i < 16; ++i) sum += static_cast<unsigned char>(e[static_cast<std::size_t>(i)]);
    const nettle_hash* next[] = {&nettle_sha256, &nettle_sha384, &nettle_sha512};
    k = Digest(*next[sum % 3], e);
  }
  return k.substr(0, 32);
}

bool Revision4Opens(const TStandardHandlerValues& values) {
  std::string seed = kPasswordPadding + values.O.substr(0, 32);
  // P's four bytes, low byte first: P = -4 becomes FC FF FF FF.
  for (int i = 0; i < 4; ++i) seed += static_cast<char>((static_cast<std::uint32_t>(values.P) >> (8 * i)) & 0xFF);
  seed += values.DocumentId;
  if (!values.EncryptMetadata) seed += std::string(4, '\xFF');
  std::string key = Md5(seed);
  for (int i = 0; i < 50; ++i) key = Md5(key);
  std::string u = RC4Crypt(key, Md5(kPasswordPadding + values.DocumentId));
  // Nineteen further RC4 passes, each keyed by the key with every byte XORed with the pass number
  // 1 to 19.
  for (unsigned i = 1; i <= 19; ++i) {
    std::string round = key;
    for (char& c : round) c = static_cast<char>(static_cast<unsigned char>(c) ^ i);
    u = RC4Crypt(round, u);
  }
  // Only the first 16 bytes of U are compared; the rest may hold anything.
  return values.U.size() >= 16 && values.U.compare(0, 16, u) == 0;
}

}  // namespace

bool EmptyUserPasswordOpens(const TStandardHandlerValues& values) {
  if (values.R == 4) return Revision4Opens(values);
  // U must carry its 32-byte hash and, at bytes 32 to 39, the salt for the user password's test.
  if (values.U.size() < 40) return false;
  const std::string salt = values.U.substr(32, 8);
  // With an empty password the revision 5 hash is SHA-256 of the salt alone.
  const std::string hash = values.R == 5 ? Digest(nettle_sha256, salt) : Revision6Hash({}, salt);
  return hash.size() == 32 && values.U.compare(0, 32, hash) == 0;
}

}  // namespace pdfreader
