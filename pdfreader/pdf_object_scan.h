#pragma once

// Finding object definitions by reading the file itself, for files whose cross reference
// cannot be used.

#include <cstdint>
#include <string_view>
#include <vector>

namespace pdfreader {

struct TObjectDefinition {
  std::int32_t Number = 0;
  std::int32_t Generation = 0;
  std::int64_t Offset = 0; // of the object number's first digit
};

// Every "N G obj" of the text in file order, passing over stream data so that bytes inside a
// stream are never taken for a definition. One pass over the text.
std::vector<TObjectDefinition> ScanObjectDefinitions(std::string_view text);

// The text after the last "trailer" keyword; empty when there is none.
std::string_view LastTrailerText(std::string_view text);

} // namespace pdfreader
