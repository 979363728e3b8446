#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds small ELF files for the section finder: a header, the sections' bytes, the
// section-name table and the section headers, in that order.
struct ElfSectionSpec {
  std::string name;
  std::uint32_t type = 1;  // bytes in the file
  std::vector<std::uint8_t> bytes;
};

struct BuiltElf {
  std::vector<std::uint8_t> bytes;
  std::uint64_t sectionHeadersAt = 0;
  std::uint64_t sectionHeaderSize = 0;
  std::vector<std::uint64_t> sectionDataAt;  // per given section, in order
};

// Section 0 is the null section, the given ones follow, the name table comes last.
BuiltElf BuildElf(bool elf64, const std::vector<ElfSectionSpec>& sections);

void PatchLe(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t value, int width);
