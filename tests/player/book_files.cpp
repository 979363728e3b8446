/*
 * Builds and alters the archives and program files that the player's tests feed in. MakeZip writes
 * entries through libzip and returns the archive's bytes. WithDeclaredSize and WithSaturatedEnd
 * rewrite those bytes to declare false sizes or to add a ZIP64 end. FakeProgram and AppendArchive
 * make a minimal program image with an archive and trailer after it, and ProgramFilesWithoutABook
 * lists variants in which no book should be found. The little-endian helpers and ZipDirectoryOf
 * read and write the fixed-offset fields these rewrites touch, and the file helpers throw on
 * failure, so a test stops at the setup step that broke.
 */
#include "book_files.h"

#include "common/protocol/exe_config.h"
#include "platform/resources/appended_package.h"

#include <sys/stat.h>
#include <zip.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <tuple>

namespace player_test {

namespace {

// Turns a failed libzip call into an exception that names what was being added, followed by
// libzip's last error text.
void Check(bool ok, zip_t* zip, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + zip_strerror(zip));
}

void AddEntry(zip_t* zip, const ZipEntry& entry) {
  if (entry.EntryKind == ZipEntry::Kind::Folder) {
    Check(zip_dir_add(zip, entry.Name.c_str(), ZIP_FL_ENC_UTF_8) >= 0, zip, entry.Name);
    return;
  }
  // The buffer source points at entry.Data without copying it, so each entry must outlive
  // zip_close, which is when libzip reads the data.
  zip_source_t* source = zip_source_buffer(zip, entry.Data.data(), entry.Data.size(), 0);
  Check(source != nullptr, zip, entry.Name);
  const zip_int64_t index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  // libzip takes over the source only when the add succeeds, so a failed add must free it here.
  if (index < 0) zip_source_free(source);
  Check(index >= 0, zip, entry.Name);
  const auto i = static_cast<zip_uint64_t>(index);
  // External attributes hold a Unix file type and permissions in their upper 16 bits. A link gets
  // S_IFLNK with 0777, a file with a nonzero Mode gets S_IFREG with that mode, and a zero Mode
  // keeps libzip's default.
  if (entry.EntryKind == ZipEntry::Kind::Link)
    Check(zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16) == 0, zip, entry.Name);
  else if (entry.Mode != 0)
    Check(zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, (S_IFREG | entry.Mode) << 16) == 0, zip,
          entry.Name);
  // Stored entries skip compression; encrypted ones use AES-256 or traditional PKWARE with a fixed
  // password.
  if (entry.Stored) Check(zip_set_file_compression(zip, i, ZIP_CM_STORE, 0) == 0, zip, entry.Name);
  if (entry.Encrypted)
    Check(zip_file_set_encryption(zip, i, entry.Aes ? ZIP_EM_AES_256 : ZIP_EM_TRAD_PKWARE, "secret") == 0, zip,
          entry.Name);
}

}  // namespace

std::string MakeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int error = 0;
  // ZIP_TRUNCATE replaces any archive already at path.
  zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("cannot create " + path);
  try {
    for (const ZipEntry& entry : entries) AddEntry(zip, entry);
  } catch (...) {
    // Discarding drops the half-built archive without writing it, and the error is then passed on.
    zip_discard(zip);
    throw;
  }
  // Nothing reaches the disk until zip_close, so the bytes are read back only afterwards.
  Check(zip_close(zip) == 0, zip, path);
  return ReadFile(path);
}

std::string ExeConfigXml(const std::string& caption, const std::string& mode, const std::string& width,
                         const std::string& height) {
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  return protocol::ExeConfigXml(q(caption), q(mode), q(width), q(height)).toStdString();
}

std::vector<ZipEntry> BookEntries(const std::string& caption, const std::string& mode, const std::string& width,
                                  const std::string& height) {
  // A book's layout: a picture, the user config, the viewer script, the page and an ExeConfig
  // built from the arguments.
  return {
      {"files/normalpic/1.jpg", "not really a picture"},
      {"files/userconfig/UserConfig.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?><Config/>"},
      {"Presenter.js", "// the viewer"},
      {"My Flash.html", "<html></html>"},
      {"ExeConfig.xml", ExeConfigXml(caption, mode, width, height)},
  };
}

std::string WithDeclaredSize(std::string archive, const std::string& name, std::uint32_t size) {
  // Local headers hold the unpacked size at 22, the name's length at 26 and the name at
  // 30; central directory records at 24, 28 and 46. A hostile archive lies in both alike.
  bool found = false;
  // Patches the first local header and the first central record whose name matches, writing the
  // size little-endian, so 0x12345678 goes in as bytes 78 56 34 12. A name found in only one of
  // the two is still patched there; only a name found in neither throws.
  for (const auto& [signature, sizeAt, lengthAt, nameAt] :
       {std::tuple{std::string("PK\x03\x04", 4), 22, 26, 30}, std::tuple{std::string("PK\x01\x02", 4), 24, 28, 46}}) {
    // Searching again from at + 4 skips the signature just seen, and archive.at throws if a
    // match's fields would run past the end.
    for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4)) {
      const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(archive.at(at + i)); };
      const std::size_t nameLength = byte(lengthAt) | (byte(lengthAt + 1) << 8);
      if (archive.compare(at + nameAt, nameLength, name) != 0) continue;
      for (int i = 0; i < 4; ++i) archive[at + sizeAt + i] = static_cast<char>((size >> (8 * i)) & 0xff);
      found = true;
      break;
    }
  }
  if (!found) throw std::runtime_error("no entry " + name);
  return archive;
}

void PutLittle(std::string& out, std::uint64_t value, int bytes) {
  // Least significant byte first: 0x0102 written in 2 bytes gives 02 01.
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint64_t GetLittle(const std::string& in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  // Reads from the highest byte down, so each shift moves the bytes already read above the next,
  // lower one.
  for (int i = bytes - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(in.at(at + i));
  return value;
}

ZipDirectory ZipDirectoryOf(const std::string& zip) {
  // Assumes the classic end record fills the last 22 bytes, as in an archive with no comment, and
  // reads the total entry count at 10, the directory size at 12 and the directory offset at 16.
  const std::size_t end = zip.size() - 22;
  return {GetLittle(zip, end + 10, 2), GetLittle(zip, end + 16, 4), GetLittle(zip, end + 12, 4)};
}

std::string WithSaturatedEnd(const std::string& zip) {
  const ZipDirectory directory = ZipDirectoryOf(zip);
  // Drops the classic end record and writes a ZIP64 end record, its locator and a new classic end
  // record, in that order; the ZIP64 record starts where the old end did, at record64.
  std::string out = zip.substr(0, zip.size() - 22);
  const std::uint64_t record64 = out.size();
  PutLittle(out, 0x06064b50, 4);
  PutLittle(out, 44, 8);  // the size of the rest of the record
  PutLittle(out, 45, 2);  // made by, needed
  PutLittle(out, 45, 2);
  PutLittle(out, 0, 4);  // disks
  PutLittle(out, 0, 4);
  PutLittle(out, directory.Entries, 8);
  PutLittle(out, directory.Entries, 8);
  PutLittle(out, directory.Bytes, 8);
  PutLittle(out, directory.Offset, 8);
  PutLittle(out, 0x07064b50, 4);  // the locator
  PutLittle(out, 0, 4);
  PutLittle(out, record64, 8);
  // The locator gives disk 0, the ZIP64 record's offset and one disk in total.
  PutLittle(out, 1, 4);
  PutLittle(out, 0x06054b50, 4);
  // Every count, the directory size and the offset are saturated, so a reader must take them from
  // the ZIP64 record; the final field is a comment length of zero.
  for (int i = 0; i < 4; ++i) PutLittle(out, 0xFFFF, 2);
  PutLittle(out, 0xFFFFFFFF, 4);
  PutLittle(out, 0xFFFFFFFF, 4);
  PutLittle(out, 0, 2);
  return out;
}

std::string AppendArchive(const std::string& program, const std::string& archive) {
  // The trailer, encoded from the archive's length, goes last, so the archive can be located from
  // the end of the file.
  const auto trailer = EncodeTrailer(archive.size());
  return program + archive + std::string(trailer.begin(), trailer.end());
}

std::string FakeProgram() {
  // A little-endian 64-bit ELF header whose one (empty) section header ends the image.
  constexpr std::size_t kHeader = 64, kCode = 176, kSectionHeader = 64;
  // The 64-byte header, 176 filler bytes and one 64-byte section header give e_shoff = 240, and
  // the image ends at 240 + 1 × 64 = 304, the program's whole length, so anything after byte 304
  // is appended data.
  std::string program(kHeader, '\0');
  program.replace(0, 7,
                  "\x7f"
                  "ELF\x02\x01\x01");
  auto put16 = [&](std::size_t at, unsigned value) {
    program[at] = static_cast<char>(value & 0xff);
    program[at + 1] = static_cast<char>(value >> 8);
  };
  put16(0x28, kHeader + kCode);  // e_shoff (its upper bytes stay 0)
  put16(0x3A, kSectionHeader);   // e_shentsize
  put16(0x3C, 1);                // e_shnum
  put16(0x3E, 0);                // e_shstrndx
  for (std::size_t i = 0; i < kCode; ++i) program += static_cast<char>('a' + i % 26);
  program += std::string(kSectionHeader, '\0');
  return program;
}

std::vector<NoBookCase> ProgramFilesWithoutABook(const std::string& book) {
  // Each case gives a label, the file's bytes and whether extraction should explain its refusal.
  // The bare program, a file shorter than a trailer and one with no program image to go by all
  // fail without a reason.
  return {
      {"the bare program", FakeProgram(), false},
      {"bytes that are no archive", AppendArchive(FakeProgram(), "not a zip archive"), true},
      {"trailer of zero", FakeProgram() + std::string(4, '\0'), true},
      {"trailer too small", FakeProgram() + std::string("\x03\0\0\0", 4), true},
      {"trailer larger than the file", FakeProgram() + std::string("\xff\xff\xff\x7f", 4), true},
      {"trailer reaching into the program", book.substr(0, book.size() - 4) + std::string("\xff\x01\0\0", 4), true},
      {"a download cut short", book.substr(0, book.size() - 10), true},
      {"shorter than a trailer", "PK", false},
      {"no program image to go by", "MZ and some bytes\x05\0\0\0", false},
  };
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // A failed open or a failed write both leave the stream failed, so one check after writing
  // covers both.
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> TreeBelow(const std::string& folder) {
  std::vector<std::string> result;
  std::error_code ec;
  // An error, such as a missing folder, ends the walk quietly and keeps what was gathered so far.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    result.push_back(std::filesystem::relative(it->path(), folder).string());
  // Sorted, so that results compare equal to a fixed list.
  std::sort(result.begin(), result.end());
  return result;
}

}  // namespace player_test
