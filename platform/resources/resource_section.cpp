/*
 * Connects the table format to the program file. Reading locates the section by name, checks that
 * it has the fixed reserved size, reads it whole and parses it. Writing lays the table out over
 * exactly the section's byte range.
 */
#include "platform/resources/resource_section.h"

#include <vector>

#include "platform/resources/elf_section.h"
#include "platform/resources/file_io.h"

int ReadResourceSection(int fd, FileRange& where, ResourceTable& table) {
  if (int error = FindElfSection(fd, kResourceSectionName, where)) return error;
  // A section of the wrong size is not one this program reserved.
  if (where.size != kResourceSectionSize) return ENOEXEC;
  std::vector<std::uint8_t> bytes(where.size);
  if (int error = ReadAt(fd, where.offset, bytes)) return error;
  return ParseResourceTable(bytes, table);
}

int WriteResourceSection(int fd, const FileRange& where, const ResourceTable& table) {
  std::vector<std::uint8_t> bytes;
  // The serialized bytes are padded to where.size, so the write covers the whole section and
  // leaves no bytes of a longer old table behind.
  if (int error = SerializeResourceTable(table, where.size, bytes)) return error;
  return WriteAt(fd, where.offset, bytes);
}
