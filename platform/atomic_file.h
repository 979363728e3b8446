#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Replaces `path` with `data` so that readers see either the old or the new file, never a
// half-written one: the data goes to a temporary file beside it, which is then renamed.
// Returns an empty string on success, else a description of what failed (the old file is
// then untouched).
std::string WriteFileAtomically(const std::string& path, std::string_view data, mode_t mode = 0644);

// Reads a whole file. Returns false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& data);

}  // namespace platform
