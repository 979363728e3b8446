/*
 * Copies an archive appended after an ELF program out of the program file, checking it first
 * against the program's end and the ZIP signature. ProgramEnd gives the image's end, and the
 * located archive range is read in 64 KiB pieces and written at the same offsets into the
 * destination. Every refusal goes through one helper that fills the reason only when bytes follow
 * the program.
 */
#include "player/appended_file.h"

#include "platform/resources/appended_package.h"
#include "platform/resources/elf_section.h"
#include "platform/resources/file_io.h"

#include <fcntl.h>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace player {

namespace {

// Every ZIP archive, even one without entries, begins with a record signed "PK". Without
// it the trailer is only whatever the bare player's last bytes happen to be.
bool BeginsLikeZip(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K';
}

// Where the program itself ends, when the file says.
std::optional<std::uint64_t> ProgramEnd(int fd) {
  std::uint64_t end = 0;
  if (ElfImageEnd(fd, end) != 0) return std::nullopt;
  return end;
}

}  // namespace

bool ExtractAppendedFile(const std::string& source, int destination, std::string& why,
                         const std::function<bool()>& goOn) {
  why.clear();
  UniqueFd in;
  if (const int error = OpenFile(source, O_RDONLY, in)) {
    why = "the program file cannot be read (" + std::string(std::strerror(error)) + ")";
    return false;
  }
  std::uint64_t fileSize = 0;
  FileSize(in.Get(), fileSize);
  const std::optional<std::uint64_t> programEnd = ProgramEnd(in.Get());
  // False without a known image end, so every refusal for such a file leaves why empty.
  const bool dataAfterProgram = programEnd && fileSize > *programEnd;
  // A bare program, or one whose end we cannot tell: nothing to report.
  auto notABook = [&](const std::string& reason) {
    if (dataAfterProgram) why = reason;
    return false;
  };

  FileRange archive;
  if (const int error = LocateAppendedArchive(source, archive)) {
    if (error != ENOENT) {
      why = "the program file cannot be read (" + std::string(std::strerror(error)) + ")";
      return false;
    }
    return notABook(
        "the data after the program does not end with the length of a book (the file may be cut "
        "short or damaged)");
  }
  // An archive starting before the image end would overlap the program itself.
  if (programEnd && archive.offset < *programEnd)
    return notABook(
        "the length at the end of the file does not fit the book after the program (the file may be "
        "cut short or damaged)");

  std::vector<std::uint8_t> buffer(1 << 16);
  for (std::uint64_t done = 0; done < archive.size;) {
    if (goOn && !goOn()) {
      why = "copying its archive was stopped";
      return false;
    }
    // Each piece is the buffer size or what is left: an archive of 150000 bytes is copied as
    // 65536, 65536 and 18928 bytes.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), archive.size - done));
    const std::span<std::uint8_t> piece(buffer.data(), size);
    if (const int error = ReadAt(in.Get(), archive.offset + done, piece)) {
      why = "the program file cannot be read (" + std::string(std::strerror(error)) + ")";
      return false;
    }
    // Only the first piece is checked, and before anything is written, so a refused trailer leaves
    // the destination untouched.
    if (done == 0 && !BeginsLikeZip(piece)) return notABook("the data after the program is no book archive");
    if (const int error = WriteAt(destination, done, piece)) {
      why = "its archive cannot be copied out (" + std::string(std::strerror(error)) + ")";
      return false;
    }
    done += size;
  }
  return true;
}

}  // namespace player
