#pragma once

// The reader's only link to zlib: whole-string deflate and inflate, and the PNG and TIFF
// predictors that may follow Flate compression. Inflating is forgiving: damaged data gives
// what could be decoded before the damage.

#include "pdfreader/pdf_limits.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pdfreader {

class EZLibError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EZCompressionError : public EZLibError {
 public:
  using EZLibError::EZLibError;
};

enum class TCompressionLevel { None, Fastest, Default, Max };

struct TPredictorParams {
  std::int32_t Predictor = 1;
  std::int32_t Colors = 1;
  std::int32_t BitsPerComponent = 8;
  std::int32_t Columns = 1;
};

inline constexpr std::uint64_t kDefaultDecodeLimit = TPDFLimits{}.MaxDecodedSize;

int CheckDeflateResult(int code);
std::string DeflateBuffer(const unsigned char* input, std::size_t n, TCompressionLevel level);
// Raises EPDFLimitError when the output would pass limit bytes.
std::string InflateBuffer(const unsigned char* input, std::size_t n, std::size_t estimate,
                          std::uint64_t limit = kDefaultDecodeLimit);
std::string DeflateText(std::string_view text, TCompressionLevel level);
std::string InflateText(std::string_view text, std::uint64_t limit = kDefaultDecodeLimit);
std::string TryDeflateText(std::string_view text);
std::string TryInflateText(std::string_view text, std::uint64_t limit = kDefaultDecodeLimit);
std::string InflateWithPredictor(std::string_view data, const TPredictorParams& params,
                                 std::uint64_t limit = kDefaultDecodeLimit);
// The predictor step of InflateWithPredictor, over data already inflated.
std::string ApplyPredictor(const std::string& d, const TPredictorParams& params);
unsigned char PaethPredictor(unsigned char left, unsigned char up, unsigned char upperLeft);

}  // namespace pdfreader
