#pragma once

#include "platform/unique_fd.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using platform::UniqueFd;

// Opens `path` with the open(2) flags; returns 0 or the errno value.
int OpenFile(const std::string& path, int flags, UniqueFd& out);
// Size of the open file; returns 0 or the errno value.
int FileSize(int fd, std::uint64_t& size);
// Reads exactly out.size() bytes at `offset`; a short file gives EIO.
int ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out);
// Writes all of `data` at `offset`; returns 0 or the errno value.
int WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> data);
