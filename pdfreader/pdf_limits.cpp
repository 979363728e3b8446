/*
 * Keeps the decode total of one document, saturating at MaxDecodedTotal instead of wrapping.
 */
#include "pdfreader/pdf_limits.h"

#include <algorithm>

namespace pdfreader {

std::uint64_t TPDFBudget::StepAllowance() const {
  const std::uint64_t left = FSpent >= FLimits.MaxDecodedTotal ? 0 : FLimits.MaxDecodedTotal - FSpent;
  return std::min(FLimits.MaxDecodedSize, left);
}

void TPDFBudget::Spend(std::uint64_t bytes) {
  // With 256 MB allowed, 250 MB spent and 10 MB more, FSpent becomes 256 MB.
  FSpent = bytes > FLimits.MaxDecodedTotal - std::min(FSpent, FLimits.MaxDecodedTotal) ? FLimits.MaxDecodedTotal
                                                                                       : FSpent + bytes;
}

void TPDFBudget::Charge(std::uint64_t bytes) {
  // What was left is taken before Spend, which books even the bytes that then raise.
  const std::uint64_t left = FSpent >= FLimits.MaxDecodedTotal ? 0 : FLimits.MaxDecodedTotal - FSpent;
  Spend(bytes);
  if (bytes > left) throw EPDFLimitError("decoded data read beyond the limit");
}

}  // namespace pdfreader
