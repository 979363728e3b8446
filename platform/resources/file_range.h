#pragma once

#include <cstdint>

// A run of bytes inside a file.
struct FileRange {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// Whether the range lies wholly inside a file of `fileSize` bytes, without overflow.
inline bool InsideFile(const FileRange& range, std::uint64_t fileSize) {
  return range.size <= fileSize && range.offset <= fileSize - range.size;
}
