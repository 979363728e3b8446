/*
 * Builds small little-endian ELF images in memory for tests. The image is laid out as the file
 * header, each section's data, a string table of section names, and then the section headers. The
 * header fields are patched last, once every offset is known. The result records where each
 * section's data and the header table start, so tests can find or damage them.
 */
#include "elf_builder.h"

namespace {

// Appends value as width bytes, lowest byte first.
void Append(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void PatchLe(std::vector<std::uint8_t>& bytes, std::uint64_t at, std::uint64_t value, int width) {
  // at() throws if the patch would run past the end of bytes.
  for (int i = 0; i < width; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

BuiltElf BuildElf(bool elf64, const std::vector<ElfSectionSpec>& sections) {
  const int word = elf64 ? 8 : 4;
  const std::uint64_t headerSize = elf64 ? 64 : 52;
  BuiltElf elf;
  elf.sectionHeaderSize = elf64 ? 64 : 40;
  elf.bytes.assign(headerSize, 0);

  // The table starts with a NUL, so offset 0 is the empty name used by the null section header.
  std::vector<std::uint8_t> names{0};
  std::vector<std::uint32_t> nameAt;
  for (const auto& section : sections) {
    elf.sectionDataAt.push_back(elf.bytes.size());
    elf.bytes.insert(elf.bytes.end(), section.bytes.begin(), section.bytes.end());
    nameAt.push_back(static_cast<std::uint32_t>(names.size()));
    names.insert(names.end(), section.name.begin(), section.name.end());
    names.push_back(0);
  }
  const std::uint32_t tableNameAt = static_cast<std::uint32_t>(names.size());
  const std::string tableName = ".shstrtab";
  names.insert(names.end(), tableName.begin(), tableName.end());
  names.push_back(0);
  const std::uint64_t namesAt = elf.bytes.size();
  elf.bytes.insert(elf.bytes.end(), names.begin(), names.end());

  elf.sectionHeadersAt = elf.bytes.size();
  auto header = [&](std::uint32_t name, std::uint32_t type, std::uint64_t offset, std::uint64_t size) {
    std::vector<std::uint8_t> h;
    Append(h, name, 4);
    Append(h, type, 4);
    Append(h, 0, word);  // flags
    Append(h, 0, word);  // address
    Append(h, offset, word);
    Append(h, size, word);
    // Only name, type, flags, address, offset and size are filled in; the rest of each header
    // stays zero.
    h.resize(elf.sectionHeaderSize, 0);
    elf.bytes.insert(elf.bytes.end(), h.begin(), h.end());
  };
  // Index 0 holds the null section header that ELF reserves.
  header(0, 0, 0, 0);
  for (std::size_t i = 0; i < sections.size(); ++i) {
    header(nameAt[i], sections[i].type, elf.sectionDataAt[i], sections[i].bytes.size());
  }
  // Type 3 marks a string table; this entry describes the section names themselves.
  header(tableNameAt, 3, namesAt, names.size());

  // The count covers the caller's sections plus the null header and the name table, which is last
  // and so has index count - 1.
  const std::uint16_t count = static_cast<std::uint16_t>(sections.size() + 2);
  auto& b = elf.bytes;
  // Sets the ELF magic, the 32- or 64-bit class, little-endian byte order and version 1.
  b[0] = 0x7F, b[1] = 'E', b[2] = 'L', b[3] = 'F', b[4] = elf64 ? 2 : 1, b[5] = 1, b[6] = 1;
  PatchLe(b, 16, 2, 2);  // executable
  PatchLe(b, elf64 ? 0x28 : 0x20, elf.sectionHeadersAt, word);
  PatchLe(b, elf64 ? 0x34 : 0x28, headerSize, 2);
  PatchLe(b, elf64 ? 0x3A : 0x2E, elf.sectionHeaderSize, 2);
  PatchLe(b, elf64 ? 0x3C : 0x30, count, 2);
  PatchLe(b, elf64 ? 0x3E : 0x32, count - 1, 2);
  return elf;
}
