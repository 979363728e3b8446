#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/scoped_temp_dir.h"

// A copy of the running test program, with its resource section, in the folder.
std::string CopyOfThisProgram(const ScopedTempDir& dir, const std::string& name);

std::vector<std::uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
