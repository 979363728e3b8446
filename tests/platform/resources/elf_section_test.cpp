/*
 * Checks FindElfSection, which finds a named section in an ELF file opened read-only and reports
 * its file offset and size. Files come either from a copy of the running test program, whose
 * reserved resource section must start with the table magic, or from BuildElf, which lays out a
 * header, section data, name table and section headers. The damaged cases patch fields of a 64-bit
 * build at their ELF-defined offsets and expect ENOEXEC, the same code that a name matching no
 * section gets.
 */
#include "platform/resources/elf_section.h"

#include <fcntl.h>
#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

#include "case_name.h"
#include "elf_builder.h"
#include "platform/resources/file_io.h"
#include "platform/resources/resource_table.h"
#include "scratch_dir.h"

namespace {

// The error from opening is returned first; only an opened file reaches FindElfSection, whose
// result is passed on unchanged.
int FindIn(const std::string& path, std::string_view name, FileRange& where) {
  UniqueFd fd;
  if (int error = OpenFile(path, O_RDONLY, fd)) return error;
  return FindElfSection(fd.Get(), name, where);
}

const std::vector<std::uint8_t> kPayload{1, 2, 3, 4, 5};

TEST(ElfSection, FindsTheReservedSectionOfARealProgram) {
  ScopedTempDir dir;
  const std::string program = CopyOfThisProgram(dir, "program");
  FileRange where;
  ASSERT_EQ(FindIn(program, kResourceSectionName, where), 0);
  EXPECT_EQ(where.size, kResourceSectionSize);
  const auto bytes = ReadBytes(program);
  EXPECT_TRUE(std::equal(kResourceTableMagic.begin(), kResourceTableMagic.end(), bytes.begin() + where.offset));
}

TEST(ElfSection, FindsSectionsInBothClasses) {
  // Both the 32-bit and the 64-bit layout are built with the same two sections, so the expected
  // offsets come from the builder rather than from fixed numbers.
  for (bool elf64 : {false, true}) {
    ScopedTempDir dir;
    const BuiltElf elf = BuildElf(elf64, {{".text", 1, {9, 9}}, {".lcres", 1, kPayload}});
    WriteBytes(dir / "elf", elf.bytes);
    FileRange where;
    ASSERT_EQ(FindIn(dir / "elf", ".lcres", where), 0) << "64-bit: " << elf64;
    // Index 1 of sectionDataAt is the second given section, .lcres; the null section and the name
    // table have no entry there.
    EXPECT_EQ(where.offset, elf.sectionDataAt[1]);
    EXPECT_EQ(where.size, kPayload.size());
    // A name that only begins like the wanted one is another section.
    EXPECT_EQ(FindIn(dir / "elf", ".lcre", where), ENOEXEC);
    EXPECT_EQ(FindIn(dir / "elf", ".lcres2", where), ENOEXEC);
  }
}

struct Damage {
  const char* what;
  std::function<void(BuiltElf&)> apply;
};

void PrintTo(const Damage& value, std::ostream* out) { *out << value.what; }

class DamagedElf : public testing::TestWithParam<Damage> {};

// Every damage is applied to a 64-bit build, so the offsets in the cases below are those of the
// ELF64 header and section header layouts.
TEST_P(DamagedElf, IsRefusedWithoutReadingOutside) {
  ScopedTempDir dir;
  BuiltElf elf = BuildElf(true, {{".lcres", 1, kPayload}});
  GetParam().apply(elf);
  WriteBytes(dir / "elf", elf.bytes);
  FileRange where;
  EXPECT_EQ(FindIn(dir / "elf", ".lcres", where), ENOEXEC);
}

// The first section header after the null one is .lcres, the last is the name table.
std::uint64_t HeaderAt(const BuiltElf& elf, int index) { return elf.sectionHeadersAt + index * elf.sectionHeaderSize; }

// In the file header, 0x28 holds the section header offset, 0x3A their size, 0x3C their count and
// 0x3E the name table index; within a section header, 0 holds the name offset, 4 the type, 0x18
// the data offset and 0x20 the size. The null section, .lcres and the name table make three
// headers, so index 3 is out of range. Type 8 marks a section with no file bytes. 40 bytes is less
// than the 64-byte header, and since the headers end the file, dropping 10 bytes cuts the last
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedElf,
    testing::Values(
        Damage{"empty file", [](BuiltElf& e) { e.bytes.clear(); }},
        Damage{"program of another system", [](BuiltElf& e) { e.bytes[0] = 'M', e.bytes[1] = 'Z'; }},
        Damage{"header cut short", [](BuiltElf& e) { e.bytes.resize(40); }},
        Damage{"big-endian", [](BuiltElf& e) { e.bytes[5] = 2; }},
        Damage{"unknown class", [](BuiltElf& e) { e.bytes[4] = 7; }},
        Damage{"section headers past the end", [](BuiltElf& e) { PatchLe(e.bytes, 0x28, 0xFFFFFFFFFFFFFF00u, 8); }},
        Damage{"file cut inside the section headers", [](BuiltElf& e) { e.bytes.resize(e.bytes.size() - 10); }},
        Damage{"no sections", [](BuiltElf& e) { PatchLe(e.bytes, 0x3C, 0, 2); }},
        Damage{"name table index out of range", [](BuiltElf& e) { PatchLe(e.bytes, 0x3E, 3, 2); }},
        Damage{"section header too small", [](BuiltElf& e) { PatchLe(e.bytes, 0x3A, 10, 2); }},
        Damage{"name table past the end", [](BuiltElf& e) { PatchLe(e.bytes, HeaderAt(e, 2) + 0x18, 1u << 30, 8); }},
        Damage{"name offset past the name table",
               [](BuiltElf& e) { PatchLe(e.bytes, HeaderAt(e, 1), 0xFFFFFFF0u, 4); }},
        Damage{"section size overflows", [](BuiltElf& e) { PatchLe(e.bytes, HeaderAt(e, 1) + 0x20, ~0ull - 2, 8); }},
        Damage{"section without bytes in the file", [](BuiltElf& e) { PatchLe(e.bytes, HeaderAt(e, 1) + 4, 8, 4); }}),
    CaseName());

}  // namespace
