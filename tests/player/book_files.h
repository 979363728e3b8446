#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small archives and EXE books for the player's tests.
namespace player_test {

struct ZipEntry {
  enum class Kind { File, Folder, Link };
  std::string Name;
  std::string Data;  // a link's target for Kind::Link
  Kind EntryKind = Kind::File;
  std::uint32_t Mode = 0;  // permission bits stored with a file; 0 leaves the library's
  bool Encrypted = false;
  bool Stored = false;  // no compression, so a test can damage the data in place
  bool Aes = false;     // with Encrypted: AES-256 rather than the old ZIP encryption
};

// Writes the ZIP archive to `path` and returns its bytes.
std::string MakeZip(const std::string& path, const std::vector<ZipEntry>& entries);

// The entries of a typical book: the viewer, its configuration and a page picture, and
// "ExeConfig.xml" with the given values (written like the editor writes them).
std::vector<ZipEntry> BookEntries(const std::string& caption, const std::string& mode, const std::string& width,
                                  const std::string& height);
std::string ExeConfigXml(const std::string& caption, const std::string& mode, const std::string& width,
                         const std::string& height);

// The archive with the size its local header and its directory declare for the entry
// `name` unpacked set to `size`, as a hostile archive would lie about it (its data stays
// as it was).
std::string WithDeclaredSize(std::string archive, const std::string& name, std::uint32_t size);

// Little-endian numbers of the ZIP format.
void PutLittle(std::string& out, std::uint64_t value, int bytes);
std::uint64_t GetLittle(const std::string& in, std::size_t at, int bytes);

// What the end record of an archive the library wrote (no comment) says of its directory.
struct ZipDirectory {
  std::uint64_t Entries;
  std::uint64_t Offset;
  std::uint64_t Bytes;
};
ZipDirectory ZipDirectoryOf(const std::string& zip);

// The archive (written by the library, no comment) ending in a 64-bit end record and its
// locator, and a classic record whose every field is saturated, as writers make it whose
// archives may grow past the classic fields.
std::string WithSaturatedEnd(const std::string& zip);

// A program file carrying `archive`: `program`, then the archive, then its trailer.
std::string AppendArchive(const std::string& program, const std::string& archive);

// Some bytes standing in for the player program itself: an ELF file with nothing but its
// headers, so what follows it counts as appended.
std::string FakeProgram();

// Program files that carry no book to play, made from `book` (a program with its archive):
// the bare program, which has nothing to tell, and data after the program that is no
// book (`told`), such as a wrong trailer or a download cut short.
struct NoBookCase {
  const char* what;
  std::string bytes;
  bool told;
};
std::vector<NoBookCase> ProgramFilesWithoutABook(const std::string& book);

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Every file, folder and link below `folder`, as paths relative to it, sorted.
std::vector<std::string> TreeBelow(const std::string& folder);

}  // namespace player_test
