#pragma once

#include <string_view>

#include "platform/resources/file_range.h"

// Finds the section called `name` through the ELF section headers of the file open on
// `fd`. Returns 0, ENOEXEC when the file is no little-endian ELF file or has no such
// section with bytes in the file, or the errno value of a failed read. Every offset and
// size read from the file is checked against the file's length.
int FindElfSection(int fd, std::string_view name, FileRange& out);

// Where the program image of the ELF file open on `fd` ends: past its headers, its
// section header table and the bytes of every section. Whatever follows was appended.
// Returns 0, ENOEXEC when the file is no little-endian ELF file or its tables lie outside
// it, or the errno value of a failed read.
int ElfImageEnd(int fd, std::uint64_t& end);
