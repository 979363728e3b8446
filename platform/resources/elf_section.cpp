/*
 * Reads the section header table of a little-endian ELF file through a descriptor, either to find
 * one named section's byte range or to find where the program image ends. ReadHeader must succeed
 * before anything else is called on an ElfFile, because it picks the 32- or 64-bit field layout
 * and records the table's offset, entry size, count and name-table index. Section, Find and
 * ImageEnd all rely on those values. Each public function builds a fresh ElfFile, so no state is
 * kept between calls.
 */
#include "platform/resources/elf_section.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/resources/file_io.h"
#include "platform/resources/le_bytes.h"

namespace {

// Field positions of the two ELF classes, from the published file format.
struct ElfLayout {
  std::size_t headerSize;
  // Offsets in the file header of e_shoff, the width of that field, e_shentsize, e_shnum and
  // e_shstrndx.
  std::size_t shoff, shoffWidth, shentsize, shnum, shstrndx;
  std::size_t sectionHeaderSize;
  // Offsets within one section header of sh_name, sh_type, sh_offset and sh_size, followed by the
  // width of the last two.
  std::size_t shName, shType, shOffset, shSize, shWordWidth;
};

constexpr ElfLayout kElf32{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0x00, 0x04, 0x10, 0x14, 4};
constexpr ElfLayout kElf64{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0x00, 0x04, 0x18, 0x20, 8};
constexpr std::uint32_t kSectionWithoutBytes = 8;  // SHT_NOBITS

struct SectionHeader {
  std::uint32_t name = 0;
  std::uint32_t type = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
};

// Offsets and sizes take 4 bytes in 32-bit files and 8 bytes in 64-bit files.
std::uint64_t ReadWord(LeReader& reader, std::size_t at, std::size_t width) {
  return width == 8 ? reader.U64(at) : reader.U32(at);
}

class ElfFile {
 public:
  ElfFile(int fd, std::uint64_t fileSize) : fd_(fd), fileSize_(fileSize) {}

  int ReadHeader() {
    std::array<std::uint8_t, 64> header{};
    if (fileSize_ < kElf32.headerSize) return ENOEXEC;
    // A file shorter than 64 bytes is read only for its first 52 bytes, which is enough for a
    // 32-bit header. A 64-bit class then fails the want check below.
    const std::size_t want = fileSize_ < header.size() ? kElf32.headerSize : header.size();
    if (int error = ReadAt(fd_, 0, std::span(header).first(want))) return error;
    if (header[0] != 0x7F || header[1] != 'E' || header[2] != 'L' || header[3] != 'F') return ENOEXEC;
    if (header[5] != 1) return ENOEXEC;  // only little-endian files
    // header[4] is the class: 1 means 32-bit and 2 means 64-bit. A 64-bit file is accepted only
    // when all 64 header bytes were read.
    if (header[4] == 1) {
      layout_ = &kElf32;
    } else if (header[4] == 2 && want == kElf64.headerSize) {
      layout_ = &kElf64;
    } else {
      return ENOEXEC;
    }
    LeReader reader{std::span<const std::uint8_t>(header).first(want)};
    shoff_ = ReadWord(reader, layout_->shoff, layout_->shoffWidth);
    shentsize_ = reader.U16(layout_->shentsize);
    shnum_ = reader.U16(layout_->shnum);
    shstrndx_ = reader.U16(layout_->shstrndx);
    // Entries may be larger than the fields read, because stepping by shentsize skips the extra
    // bytes, but they may not be smaller. The name table's index must also name a real entry.
    if (!reader.ok || shnum_ == 0 || shentsize_ < layout_->sectionHeaderSize || shstrndx_ >= shnum_) return ENOEXEC;
    // shnum and shentsize fit in 16 bits each, so their product cannot overflow. The whole table
    // is checked against the file once here.
    if (!InsideFile({shoff_, std::uint64_t{shnum_} * shentsize_}, fileSize_)) return ENOEXEC;
    return 0;
  }

  int Section(std::uint32_t index, SectionHeader& out) const {
    // Only the bytes of the known fields are read, not the full shentsize.
    std::vector<std::uint8_t> bytes(layout_->sectionHeaderSize);
    if (int error = ReadAt(fd_, shoff_ + std::uint64_t{index} * shentsize_, bytes)) return error;
    LeReader reader{bytes};
    out.name = reader.U32(layout_->shName);
    out.type = reader.U32(layout_->shType);
    out.offset = ReadWord(reader, layout_->shOffset, layout_->shWordWidth);
    out.size = ReadWord(reader, layout_->shSize, layout_->shWordWidth);
    return reader.ok ? 0 : ENOEXEC;
  }

  // Whether the name at `nameOffset` of the section-name table equals `name`.
  int NameEquals(const SectionHeader& names, std::uint32_t nameOffset, std::string_view name, bool& equal) const {
    equal = false;
    // Reading the terminating zero as well makes the length part of the match, so "abc" does not
    // equal a section called "abcd".
    const std::uint64_t wanted = name.size() + 1;  // with the terminating zero
    // A name offset or span running past the name table counts as unequal, not as an error, so the
    // search goes on.
    if (nameOffset >= names.size || wanted > names.size - nameOffset) return 0;
    std::vector<std::uint8_t> bytes(wanted);
    if (int error = ReadAt(fd_, names.offset + nameOffset, bytes)) return error;
    equal = bytes.back() == 0 && std::equal(name.begin(), name.end(), bytes.begin());
    return 0;
  }

  int ImageEnd(std::uint64_t& end) const {
    // Starts from whichever lies further out: the end of the file header or the end of the section
    // header table.
    end = std::max<std::uint64_t>(layout_->headerSize, shoff_ + std::uint64_t{shnum_} * shentsize_);
    for (std::uint32_t i = 0; i < shnum_; ++i) {
      SectionHeader section;
      if (int error = Section(i, section)) return error;
      // SHT_NOBITS sections occupy no bytes in the file, so their offset and size say nothing
      // about where it ends.
      if (section.type == kSectionWithoutBytes) continue;
      if (!InsideFile({section.offset, section.size}, fileSize_)) return ENOEXEC;
      // For example, sections ending at 0x1200 and 0x3400 with a table ending at 0x3800 give
      // 0x3800.
      end = std::max(end, section.offset + section.size);
    }
    return 0;
  }

  int Find(std::string_view name, FileRange& out) const {
    SectionHeader names;
    if (int error = Section(shstrndx_, names)) return error;
    // The name table itself must have bytes inside the file, or no name could be read from it.
    if (names.type == kSectionWithoutBytes || !InsideFile({names.offset, names.size}, fileSize_)) return ENOEXEC;
    for (std::uint32_t i = 0; i < shnum_; ++i) {
      SectionHeader section;
      if (int error = Section(i, section)) return error;
      bool equal = false;
      // The first section whose name matches decides the result. If that section has no bytes in
      // the file, the result is an error, not a reason to keep searching.
      if (int error = NameEquals(names, section.name, name, equal)) return error;
      if (!equal) continue;
      if (section.type == kSectionWithoutBytes || !InsideFile({section.offset, section.size}, fileSize_))
        return ENOEXEC;
      out = {section.offset, section.size};
      return 0;
    }
    return ENOEXEC;
  }

 private:
  int fd_;
  std::uint64_t fileSize_;
  const ElfLayout* layout_ = nullptr;
  std::uint64_t shoff_ = 0;
  std::uint32_t shentsize_ = 0;
  std::uint32_t shnum_ = 0;
  std::uint32_t shstrndx_ = 0;
};

}  // namespace

int FindElfSection(int fd, std::string_view name, FileRange& out) {
  std::uint64_t fileSize = 0;
  if (int error = FileSize(fd, fileSize)) return error;
  ElfFile file(fd, fileSize);
  if (int error = file.ReadHeader()) return error;
  return file.Find(name, out);
}

int ElfImageEnd(int fd, std::uint64_t& end) {
  std::uint64_t fileSize = 0;
  if (int error = FileSize(fd, fileSize)) return error;
  ElfFile file(fd, fileSize);
  if (int error = file.ReadHeader()) return error;
  return file.ImageEnd(end);
}
