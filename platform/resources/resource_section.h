#pragma once

#include "platform/resources/file_range.h"
#include "platform/resources/resource_table.h"

// Finds the resource section of the program file open on `fd` and reads its table.
// Returns 0, ENOEXEC for a file without the section, EINVAL for a malformed table, or
// the errno value of a failed read.
int ReadResourceSection(int fd, FileRange& where, ResourceTable& table);

// Writes the table over the section at `where`, in place; 0, ENOSPC when it does not fit,
// or the errno value of a failed write.
int WriteResourceSection(int fd, const FileRange& where, const ResourceTable& table);
