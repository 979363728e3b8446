#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

bool IsValidUtf8(std::string_view bytes);

// Converts text in the named 8-bit or multi-byte encoding (an iconv name such as "CP1251")
// to UTF-8. Returns nothing when the encoding is unknown or the bytes are not valid in it.
std::optional<std::string> ConvertToUtf8(std::string_view bytes, const char* encoding);

}  // namespace platform
