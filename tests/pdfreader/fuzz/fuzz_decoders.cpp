// One decoder on any bytes: LEAFCAST_FUZZ_DECODER picks it (built once per decoder); the first
// three bytes set its parameters.

#include "pdfreader/pdf_ascii85.h"
#include "pdfreader/pdf_flate.h"
#include "pdfreader/pdf_lzw.h"
#include "pdfreader/pdf_md5.h"
#include "pdfreader/pdf_rc4.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace pdfreader;
  if (size < 3) return 0;
  const std::uint64_t limit = TPDFLimits{}.MaxDecodedSize;
  const std::string_view body(reinterpret_cast<const char*>(data) + 3, size - 3);
  try {
    switch (LEAFCAST_FUZZ_DECODER) {
      case 0:
        (void)TryInflateText(body, limit);
        break;
      case 1: {
        TPredictorParams params;
        params.Predictor = data[1] % 4 == 0 ? 2 : 10 + data[1] % 6;
        params.Colors = static_cast<std::int8_t>(data[2]) % 5;
        params.BitsPerComponent = data[1] & 0x80 ? 16 : 8;
        params.Columns = static_cast<std::int8_t>(data[1] >> 2);
        (void)InflateWithPredictor(body, params, limit);
        break;
      }
      case 2:
        (void)DecodeASCII85(body, limit);
        break;
      case 3: {
        TPDFLZWDecompressor decompressor(limit);
        decompressor.EarlyChange = data[1] & 1;
        decompressor.FillOrder = data[1] & 2 ? 1 : 0;
        (void)decompressor.Decompress(body);
        break;
      }
      default:
        (void)MD5ToHex(MD5String(body));
        (void)RC4Crypt(std::string_view(reinterpret_cast<const char*>(data), 3), body);
        break;
    }
  } catch (const EPDFError&) {
    // Limits and impossible predictor rows are reported as errors: the expected outcome.
  }
  return 0;
}
