#pragma once

#include "pdfreader/pdf_flate.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pdfreader {

// The LZW decoder of the LZWDecode filter. Codes that are not in the table yet decode as the
// string being defined, and a full table keeps replacing its last entry, which can make the
// output grow quadratically: the output limit bounds it.
class TPDFLZWDecompressor {
 public:
  TPDFLZWDecompressor() = default;
  explicit TPDFLZWDecompressor(std::uint64_t limit) : FLimit(limit) {}

  // Raises EPDFLimitError when the output would pass the limit.
  std::string Decompress(std::string_view data);

  std::uint8_t FillOrder = 1;  // 1: most significant bit first (the PDF order)
  bool EarlyChange = false;
  std::int32_t InitialCodeSize = 9;

 private:
  void InitTable();
  std::int32_t ReadCode();
  void AppendOutput(const std::string& s);
  void SetCodeSize(std::int32_t size);

  std::uint64_t FLimit = kDefaultDecodeLimit;
  std::int32_t FCodeSize = 9;
  std::string FInput;
  std::size_t FInputPosition = 0;
  std::int32_t FBitPosition = 0;
  std::int32_t FBitMask = 0;
  std::size_t FInputLength = 0;
  std::int32_t FEndCode = 257;
  std::int32_t FClearCode = 256;
  std::int32_t FNextCode = 258;
  std::string FOutput;
  std::size_t FOutputLength = 0;
  std::array<std::string, 4096> FTable;
  std::int32_t FChangeCode = 0;
};

}  // namespace pdfreader
