#pragma once

// Small scanners over the text of an indirect object's definition ("12 0 obj ..."); each may
// shorten the text from the front.

#include <cstdint>
#include <string_view>

namespace pdfreader {

void SkipToNumber(std::string_view& text);
std::int32_t ReadIntToken(std::string_view& text);
std::string_view ReadNumberText(std::string_view& text);
std::string_view ReadKeyword(std::string_view& text);

}  // namespace pdfreader
