#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Format texts that come from a language file ("Replace %s?", "Page %d of %d") are outside
// input: this formatter takes only the arguments the caller hands it and never reads past
// them. A directive it cannot satisfy (unknown type, missing argument, wrong kind of
// argument) is copied to the result as it stands.
namespace common {

using FormatArg = std::variant<std::string, std::int64_t>;

// Directives: "%%"; "%[index:][-][width][.precision]type" with type "s" (string), "d"/"u"
// (integer) or "x" (integer in hex); width and precision at most 3 digits each.
std::string FormatText(std::string_view format, const std::vector<FormatArg>& args);

}  // namespace common
