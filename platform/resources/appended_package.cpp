/*
 * Writes and reads the 4-byte trailer that ends an EXE book, so that the maker and the player
 * locate the appended archive in the same way.
 */
#include "platform/resources/appended_package.h"

#include <fcntl.h>
#include <cerrno>

#include "platform/resources/file_io.h"
#include "platform/resources/le_bytes.h"

std::array<std::uint8_t, 4> EncodeTrailer(std::uint64_t archiveSize) {
  // The stored number counts the trailer too: a 1000-byte archive gives 1004, written low byte
  // first as EC 03 00 00.
  const auto n = static_cast<std::uint32_t>(archiveSize + kTrailerSize);
  return {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n >> 16),
          static_cast<std::uint8_t>(n >> 24)};
}

int LocateAppendedArchive(const std::string& path, FileRange& archive) {
  UniqueFd fd;
  if (int error = OpenFile(path, O_RDONLY, fd)) return error;
  std::uint64_t fileSize = 0;
  if (int error = FileSize(fd.Get(), fileSize)) return error;
  if (fileSize < kTrailerSize) return ENOENT;
  std::array<std::uint8_t, 4> trailer{};
  if (int error = ReadAt(fd.Get(), fileSize - kTrailerSize, trailer)) return error;
  const std::uint64_t n = LeReader{trailer}.U32(0);
  // A value of 4 or less would describe an empty archive. In a 5000-byte file with n = 1004, the
  // archive starts at 3996 and holds 1000 bytes.
  if (n <= kTrailerSize || n > fileSize) return ENOENT;
  archive = {fileSize - n, n - kTrailerSize};
  return 0;
}
