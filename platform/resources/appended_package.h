#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/resources/file_range.h"

// An EXE book is the player program, then the book's ZIP archive, then a 4-byte
// little-endian trailer N = archive length + 4. The writer and the player read the trailer
// the same way: the archive is the N - 4 bytes in front of it.

inline constexpr std::uint64_t kTrailerSize = 4;
inline constexpr std::uint64_t kMaxAppendedArchiveSize = 0xFFFFFFFFu - kTrailerSize;

// The trailer for an archive of `archiveSize` bytes, at most kMaxAppendedArchiveSize.
std::array<std::uint8_t, 4> EncodeTrailer(std::uint64_t archiveSize);

// Where the appended archive of the file lies. Returns 0, ENOENT when the trailer names no
// archive that fits in the file (also for an archive of no bytes), or the errno value of
// a failed read.
int LocateAppendedArchive(const std::string& path, FileRange& archive);
