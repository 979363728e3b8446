#pragma once

// Finding object definitions by reading the file itself, for files whose cross reference
// cannot be used.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace pdfreader {

struct TObjectDefinition {
  std::int32_t Number = 0;
  std::int32_t Generation = 0;
  std::int64_t Offset = 0;    // of the object number's first digit
  bool ObjectStream = false;  // "/ObjStm" stands in the definition's first 512 bytes
};

// Every "N G obj" of the text in file order, passing over stream data so that bytes inside a
// stream are never taken for a definition. One pass over the text; passed (when set) learns
// now and then how far the scan has come, so that a mapped file can be let go behind it.
std::vector<TObjectDefinition> ScanObjectDefinitions(std::string_view text,
                                                     const std::function<void(std::size_t)>& passed = {});

// The text after the last "trailer" keyword; empty when there is none. Read forwards, telling
// passed (when set) how far it has come, as ScanObjectDefinitions does.
std::string_view LastTrailerText(std::string_view text, const std::function<void(std::size_t)>& passed = {});

}  // namespace pdfreader
