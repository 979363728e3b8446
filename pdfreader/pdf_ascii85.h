#pragma once

#include "pdfreader/pdf_flate.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace pdfreader {

// Raises EPDFLimitError when the output would pass limit bytes.
std::string DecodeASCII85(std::string_view text, std::uint64_t limit = kDefaultDecodeLimit);
void EncodeASCII85Stream(std::istream& input, std::ostream& output);
std::string EncodeASCII85(std::string_view bytes);

}  // namespace pdfreader
