/*
 * Decodes LZW codes, starting at InitialCodeSize bits and growing to at most 12, in either bit
 * order, into an output buffer capped by FLimit. Decompress pads the input, resets the table
 * through InitTable, then reads codes with ReadCode, adding table entries and widening codes as
 * the table fills.
 */
#include "pdfreader/pdf_lzw.h"

#include <algorithm>

namespace pdfreader {
namespace {
constexpr std::int32_t kTableSize = 4096;
constexpr std::int32_t kMaxCodeSize = 12;
}  // namespace

void TPDFLZWDecompressor::SetCodeSize(std::int32_t size) {
  FCodeSize = size;
  // For width 9 the mask is 511; codes widen once FNextCode reaches 511, or 510 with EarlyChange.
  FBitMask = (1 << FCodeSize) - 1;
  FChangeCode = EarlyChange ? FBitMask - 1 : FBitMask;
}

void TPDFLZWDecompressor::InitTable() {
  FOutput.assign(4096, '\0');
  FOutputLength = 0;
  FInputPosition = 0;
  FBitPosition = 0;
  // Widths outside what a 12-bit table can hold would make codes index past it.
  SetCodeSize(std::clamp(InitialCodeSize, 2, kMaxCodeSize));
  // With width 9 the clear code is 256 and the end code 257, and 258 is the first free entry.
  FClearCode = 1 << (FCodeSize - 1);
  FEndCode = FClearCode + 1;
  FNextCode = FClearCode + 2;
  for (std::int32_t i = 0; i < FNextCode; ++i)
    FTable[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>(i & 0xFF));
}

std::int32_t TPDFLZWDecompressor::ReadCode() {
  std::uint32_t v = 0;
  std::int32_t code = 0;
  if (FillOrder == 1) {
    // Reads a 24-bit window most significant byte first; at bit 3 with width 9 it shifts right by
    // 12. The three zero bytes Decompress appends keep the window inside FInput.
    if (FInputPosition + 2 >= FInputLength) return FEndCode;
    for (std::size_t i = 0; i < 3; ++i) v = (v << 8) | static_cast<unsigned char>(FInput[FInputPosition + i]);
    code = static_cast<std::int32_t>((v >> (24 - FBitPosition - FCodeSize)) & static_cast<std::uint32_t>(FBitMask));
  } else {
    if (FInputPosition + 1 >= FInputLength) return FEndCode;
    // Least significant bit first: bytes go in from the highest index down, so the current byte
    // holds the lowest bits.
    for (std::size_t i = 3; i-- > 0;) {
      const std::size_t at = FInputPosition + i;
      v = (v << 8) | (at < FInputLength ? static_cast<unsigned char>(FInput[at]) : 0u);
    }
    code = static_cast<std::int32_t>((v >> FBitPosition) & static_cast<std::uint32_t>(FBitMask));
  }
  FBitPosition += FCodeSize;
  while (FBitPosition > 7) {
    ++FInputPosition;
    FBitPosition -= 8;
  }
  return code;
}

void TPDFLZWDecompressor::AppendOutput(const std::string& s) {
  if (s.empty()) return;
  // The limit is checked before the buffer grows, so a refused append leaves the output unchanged.
  if (FOutputLength + s.size() > FLimit) throw EPDFLimitError("LZW output exceeds the limit");
  if (FOutputLength + s.size() > FOutput.size())
    FOutput.resize(std::max(FOutput.size() * 2, FOutputLength + s.size()));  // grows geometrically
  std::copy(s.begin(), s.end(), FOutput.begin() + static_cast<std::ptrdiff_t>(FOutputLength));
  FOutputLength += s.size();
}

std::string TPDFLZWDecompressor::Decompress(std::string_view data) {
  FInput.assign(data);
  FInput.append(3, '\0');
  FInputLength = FInput.size();
  InitTable();
  std::int32_t code = ReadCode();
  if (code == FClearCode) code = ReadCode();
  if (code == FEndCode) return {};
  AppendOutput(FTable[static_cast<std::size_t>(code)]);
  std::int32_t old = code;
  for (;;) {
    code = ReadCode();
    if (code == FClearCode) {
      SetCodeSize(std::clamp(InitialCodeSize, 2, kMaxCodeSize));
      FNextCode = FClearCode + 1;
      continue;
    }
    if (code == FEndCode) break;
    const std::string& previous = FTable[static_cast<std::size_t>(old)];
    if (code < FNextCode) {
      const std::string& current = FTable[static_cast<std::size_t>(code)];
      AppendOutput(current);
      if (!current.empty()) {
        std::string entry = previous;
        entry += current.front();
        FTable[static_cast<std::size_t>(FNextCode)] = std::move(entry);
      }
    } else {
      // A code not yet in the table stands for the previous string plus that string's first byte.
      std::string s = previous;
      if (!s.empty()) s += s.front();
      AppendOutput(s);
      FTable[static_cast<std::size_t>(FNextCode)] = std::move(s);
    }
    if (FNextCode == FChangeCode && FCodeSize < kMaxCodeSize) SetCodeSize(FCodeSize + 1);
    // At 4095 FNextCode stops, so further entries keep overwriting that last slot.
    if (FNextCode < kTableSize - 1) ++FNextCode;
    old = code;
  }
  FOutput.resize(FOutputLength);
  return std::move(FOutput);
}

}  // namespace pdfreader
