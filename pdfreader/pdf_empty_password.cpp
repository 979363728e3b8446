#include "pdfreader/pdf_empty_password.h"

#include "pdfreader/pdf_md5.h"
#include "pdfreader/pdf_password_padding.h"
#include "pdfreader/pdf_rc4.h"

#include <openssl/evp.h>

#include <memory>

namespace pdfreader {
namespace {

std::string Md5(const std::string& s) { return MD5ToBytes(MD5String(s)); }

std::string Digest(const EVP_MD* kind, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out, &size, kind, nullptr) != 1) return {};
  return std::string(reinterpret_cast<const char*>(out), size);
}

// AES-128 in CBC mode without padding; data is a whole number of blocks.
std::string Aes128Cbc(const std::string& key, const std::string& iv, const std::string& data) {
  const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
  if (!context) return {};
  std::string out(data.size() + 16, '\0');
  int written = 0;
  int last = 0;
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  auto* to = reinterpret_cast<unsigned char*>(out.data());
  if (EVP_EncryptInit_ex(context.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                         reinterpret_cast<const unsigned char*>(iv.data())) != 1 ||
      EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
      EVP_EncryptUpdate(context.get(), to, &written, in, static_cast<int>(data.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), to + written, &last) != 1)
    return {};
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

// The revision 6 hash of a password with a salt (no user key: the user password's test).
std::string Revision6Hash(const std::string& password, const std::string& salt) {
  std::string k = Digest(EVP_sha256(), password + salt);
  std::string e;
  for (int round = 0; round < 64 || static_cast<unsigned char>(e.back()) > round - 32; ++round) {
    std::string k1;
    const std::string unit = password + k;
    k1.reserve(unit.size() * 64);
    for (int i = 0; i < 64; ++i) k1 += unit;
    if (k.size() < 32) return {};
    e = Aes128Cbc(k.substr(0, 16), k.substr(16, 16), k1);
    if (e.size() < 16) return {};
    unsigned sum = 0;
    for (int i = 0; i < 16; ++i) sum += static_cast<unsigned char>(e[static_cast<std::size_t>(i)]);
    const EVP_MD* next[] = {EVP_sha256(), EVP_sha384(), EVP_sha512()};
    k = Digest(next[sum % 3], e);
  }
  return k.substr(0, 32);
}

bool Revision4Opens(const TStandardHandlerValues& values) {
  std::string seed = kPasswordPadding + values.O.substr(0, 32);
  for (int i = 0; i < 4; ++i) seed += static_cast<char>((static_cast<std::uint32_t>(values.P) >> (8 * i)) & 0xFF);
  seed += values.DocumentId;
  if (!values.EncryptMetadata) seed += std::string(4, '\xFF');
  std::string key = Md5(seed);
  for (int i = 0; i < 50; ++i) key = Md5(key);
  std::string u = RC4Crypt(key, Md5(kPasswordPadding + values.DocumentId));
  for (unsigned i = 1; i <= 19; ++i) {
    std::string round = key;
    for (char& c : round) c = static_cast<char>(static_cast<unsigned char>(c) ^ i);
    u = RC4Crypt(round, u);
  }
  return values.U.size() >= 16 && values.U.compare(0, 16, u) == 0;
}

} // namespace

bool EmptyUserPasswordOpens(const TStandardHandlerValues& values) {
  if (values.R == 4) return Revision4Opens(values);
  if (values.U.size() < 40) return false;
  const std::string salt = values.U.substr(32, 8);
  const std::string hash = values.R == 5 ? Digest(EVP_sha256(), salt) : Revision6Hash({}, salt);
  return hash.size() == 32 && values.U.compare(0, 32, hash) == 0;
}

} // namespace pdfreader
