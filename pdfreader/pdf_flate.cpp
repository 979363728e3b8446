/*
 * Wraps zlib to compress and inflate whole buffers, and undoes the TIFF and PNG predictors that
 * may follow an inflate. Inflating grows its output geometrically under a byte limit and keeps
 * what was produced when the data is damaged or ends early, while going past the limit throws
 * EPDFLimitError. The Try variants turn the exceptions they catch into an empty result.
 * InflateWithPredictor chains TryInflateText into ApplyPredictor, so a failed inflate reaches the
 * predictor as empty data.
 */
#include "pdfreader/pdf_flate.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace pdfreader {
namespace {

int ZLevel(TCompressionLevel level) {
  switch (level) {
    case TCompressionLevel::None:
      return 0;
    case TCompressionLevel::Fastest:
      return 1;
    case TCompressionLevel::Default:
      return Z_DEFAULT_COMPRESSION;
    case TCompressionLevel::Max:
      return 9;
  }
  // Reached only for a value outside the four enumerators.
  return Z_DEFAULT_COMPRESSION;
}

// 300 becomes 512, 256 stays 256, and 0 stays 0.
std::size_t RoundUp256(std::size_t n) { return (n + 255) / 256 * 256; }

// zlib counts in 32 bits; a buffer is handed over in pieces no larger than that.
uInt ZChunk(std::size_t n) { return static_cast<uInt>(std::min<std::size_t>(n, std::numeric_limits<uInt>::max())); }

// TIFF predictor 2 at 8 bits: each byte from the second pixel on adds the already decoded byte one
// pixel (colours bytes) earlier in its row, mod 256, while the first pixel of a row is kept.
std::string TiffPredictor(const std::string& d, std::int64_t columns, std::int64_t colours) {
  const std::int64_t row = columns * colours;
  // Throws EPDFError when columns times colours is not positive.
  if (row <= 0) throw EPDFError("predictor row length is not positive");
  std::string out = d;
  const std::size_t rowLength = static_cast<std::size_t>(row);
  const std::size_t bpp = static_cast<std::size_t>(colours);
  const std::size_t rows = d.size() / rowLength;
  // Whole rows only; the bytes of an incomplete last row stay as they were.
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t base = r * rowLength;
    for (std::size_t j = bpp; j < rowLength; ++j)
      out[base + j] =
          static_cast<char>(static_cast<unsigned char>(d[base + j]) + static_cast<unsigned char>(out[base + j - bpp]));
  }
  return out;
}

// PNG predictors: each row is a type byte followed by columns*colours bytes; one byte per
// component is assumed, so colours is the distance to the left neighbour.
std::string PngPredictor(const std::string& d, std::int64_t columns, std::int64_t colours) {
  if (columns < 1 || colours < 1) return {};
  const std::size_t bpp = static_cast<std::size_t>(colours);
  const std::size_t row = static_cast<std::size_t>(columns) * bpp;
  // Data no longer than one row's bytes cannot hold a row with its type byte, so the result is
  // empty.
  if (row >= d.size()) return {};
  const std::size_t stride = row + 1;
  // A trailing partial row is dropped: columns 4, colours 1 and 23 bytes give stride 5, 4 rows and
  // 16 output bytes.
  const std::size_t rows = d.size() / stride;
  std::string out(rows * row, '\0');
  auto at = [&out](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(out[i])); };
  for (std::size_t r = 0; r < rows; ++r) {
    const unsigned char type = static_cast<unsigned char>(d[r * stride]);
    const std::size_t in = r * stride + 1;
    const std::size_t o = r * row;
    // Neighbours outside the image (left of the first pixel, above the first row) count as 0; up
    // and upperLeft read the previous row already decoded in out.
    const auto left = [&](std::size_t j) { return j >= bpp ? at(o + j - bpp) : 0u; };
    const auto up = [&](std::size_t j) { return r > 0 ? at(o - row + j) : 0u; };
    const auto upperLeft = [&](std::size_t j) { return (r > 0 && j >= bpp) ? at(o - row + j - bpp) : 0u; };
    // The row's type is chosen once, so that each kind runs as a loop of its own: a
    // cross-reference stream of a large file is hundreds of thousands of rows.
    const auto fill = [&](auto predicted) {
      for (std::size_t j = 0; j < row; ++j)
        out[o + j] = static_cast<char>((static_cast<unsigned char>(d[in + j]) + predicted(j)) & 0xFF);
    };
    // Types 1 to 4 are Sub, Up, Average (rounded down) and Paeth; 0 and unknown types copy the
    // bytes.
    switch (type) {
      case 1:
        fill(left);
        break;
      case 2:
        fill(up);
        break;
      case 3:
        fill([&](std::size_t j) { return (left(j) + up(j)) / 2; });
        break;
      case 4:
        fill([&](std::size_t j) {
          return static_cast<unsigned>(PaethPredictor(static_cast<unsigned char>(left(j)),
                                                      static_cast<unsigned char>(up(j)),
                                                      static_cast<unsigned char>(upperLeft(j))));
        });
        break;
      default:
        fill([](std::size_t) { return 0u; });
        break;
    }
  }
  return out;
}

}  // namespace

int CheckDeflateResult(int code) {
  // Positive codes such as Z_STREAM_END pass through; only negative ones throw, with zlib's
  // message.
  if (code < 0) throw EZCompressionError(zError(code));
  return code;
}

std::string DeflateBuffer(const unsigned char* input, std::size_t n, TCompressionLevel level) {
  // A first guess a little above the input: 1000 bytes give 1112, rounded up to 1280.
  std::string out(RoundUp256(n + n / 10 + 12), '\0');
  z_stream zs{};
  CheckDeflateResult(deflateInit(&zs, ZLevel(level)));
  std::size_t consumed = 0;
  int result = Z_OK;
  try {
    while (result != Z_STREAM_END) {
      // When the output is full it doubles, so each deflate call has room to write.
      if (zs.total_out >= out.size()) out.resize(out.size() * 2);  // grows geometrically
      const std::size_t done = zs.total_out;
      zs.next_out = reinterpret_cast<Bytef*>(out.data() + done);
      zs.avail_out = ZChunk(out.size() - done);
      zs.next_in = const_cast<Bytef*>(input + consumed);
      const uInt offered = ZChunk(n - consumed);
      zs.avail_in = offered;
      // Z_FINISH goes only with the chunk that reaches the end of the input; earlier chunks of
      // inputs larger than uInt's range use Z_NO_FLUSH.
      const bool last = consumed + offered == n;
      result = CheckDeflateResult(deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH));
      // The input pointer is set again each pass from consumed, so whatever deflate left unread is
      // offered next time.
      consumed += offered - zs.avail_in;
    }
  } catch (...) {
    // The stream is freed before the error goes on.
    deflateEnd(&zs);
    throw;
  }
  const std::size_t total = zs.total_out;
  CheckDeflateResult(deflateEnd(&zs));
  out.resize(total);
  return out;
}

std::string InflateBuffer(const unsigned char* input, std::size_t n, std::size_t estimate, std::uint64_t limit) {
  // The growth step is the input size rounded up to 256, never under 256.
  const std::size_t increment = std::max<std::size_t>(RoundUp256(n), 256);
  std::size_t capacity = estimate != 0 ? estimate : increment;
  // The first buffer never exceeds limit + 1 bytes.
  if (capacity > limit) capacity = static_cast<std::size_t>(limit) + 1;
  std::string out(capacity, '\0');
  z_stream zs{};
  inflateInit(&zs);
  std::size_t consumed = 0;
  std::size_t produced = 0;
  try {
    for (;;) {
      if (produced == out.size()) {
        if (produced > limit) throw EPDFLimitError("inflated data exceeds the limit");
        // Geometric growth, allowing one byte past the limit to tell "exactly at" from "over".
        const std::uint64_t wanted = std::max<std::uint64_t>(out.size() * 2ull, out.size() + increment);
        // With limit 1000 and 100 input bytes the step is 256, so 256 grows to 512 and then 1001;
        // a stream that fills all 1001 throws, one of exactly 1000 bytes does not.
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(wanted, limit + 1)));
      }
      zs.next_in = const_cast<Bytef*>(input + consumed);
      const uInt offered = ZChunk(n - consumed);
      zs.avail_in = offered;
      zs.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
      const uInt room = ZChunk(out.size() - produced);
      zs.avail_out = room;
      const int result = inflate(&zs, Z_NO_FLUSH);
      consumed += offered - zs.avail_in;
      produced += room - zs.avail_out;
      if (produced > limit) throw EPDFLimitError("inflated data exceeds the limit");
      // Z_STREAM_END: complete. Z_BUF_ERROR: the input ended first. Z_DATA_ERROR: damage.
      // Z_NEED_DICT and anything else: nothing further can come. All keep what was produced.
      if (result != Z_OK) break;
    }
  } catch (...) {
    inflateEnd(&zs);
    throw;
  }
  inflateEnd(&zs);
  out.resize(produced);
  // Shrinking copies the output: a buffer that is nearly full is kept as it is, so that a large
  // output is never held twice.
  if (out.capacity() - produced > produced / 8) out.shrink_to_fit();
  return out;
}

std::string DeflateText(std::string_view text, TCompressionLevel level) {
  return DeflateBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size(), level);
}

std::string InflateText(std::string_view text, std::uint64_t limit) {
  return InflateBuffer(reinterpret_cast<const unsigned char*>(text.data()), text.size(), 0, limit);
}

std::string TryDeflateText(std::string_view text) {
  // Empty input gives empty output, not an empty zlib stream.
  if (text.empty()) return {};
  try {
    return DeflateText(text, TCompressionLevel::Default);
  } catch (const EZLibError&) {
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  } catch (const std::length_error&) {
    return {};
  }
}

std::string TryInflateText(std::string_view text, std::uint64_t limit) {
  if (text.empty()) return {};
  try {
    return InflateText(text, limit);
  } catch (const EPDFLimitError&) {
    // Going past the limit gives nothing rather than the part inflated so far; damaged data still
    // gives its part.
    return {};
  } catch (const std::bad_alloc&) {
    return {};
  } catch (const std::length_error&) {
    return {};
  }
}

std::string InflateWithPredictor(std::string_view data, const TPredictorParams& params, std::uint64_t limit) {
  return ApplyPredictor(TryInflateText(data, limit), params);
}

std::string ApplyPredictor(const std::string& d, const TPredictorParams& params) {
  const std::int64_t colours = params.Colors;
  // Predictor 2 applies only at 8 bits with 1, 3 or 4 colours; predictor 1, predictors 3 to 9 and
  // other bit depths return the data unchanged.
  if (params.Predictor == 2 && params.BitsPerComponent == 8 && (colours == 1 || colours == 3 || colours == 4))
    return TiffPredictor(d, params.Columns, colours);
  // Every predictor of 10 or more is handled alike, since each PNG row names its own type.
  if (params.Predictor >= 10 && params.BitsPerComponent == 8) {
    try {
      return PngPredictor(d, params.Columns, colours);
    } catch (const EPDFError&) {
      return {};  // rows that cannot be made
    }
  }
  return d;
}

unsigned char PaethPredictor(unsigned char left, unsigned char up, unsigned char upperLeft) {
  const int a = left, b = up, c = upperLeft;
  // With p = left + up - upperLeft, these are the distances from p to left, up and upperLeft.
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  // Ties favour left, then up: left 10, up 20 and upperLeft 15 give 5, 5 and 0, so upperLeft wins.
  if (pa <= pb && pa <= pc) return left;
  if (pb <= pc) return up;
  return upperLeft;
}

}  // namespace pdfreader
