/*
 * Wraps open, fstat, pread and pwrite so that each returns 0 or an errno value. The read and write
 * loops continue until every byte has moved, because pread and pwrite may transfer fewer bytes
 * than asked.
 */
#include "platform/resources/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

int OpenFile(const std::string& path, int flags, UniqueFd& out) {
  // O_CLOEXEC keeps the descriptor from passing into programs started by exec.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return errno;
  out = UniqueFd(fd);
  return 0;
}

int FileSize(int fd, std::uint64_t& size) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return errno;
  size = static_cast<std::uint64_t>(info.st_size);
  return 0;
}

int ReadAt(int fd, std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got = ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      // An interrupted call is retried from the same position.
      if (errno == EINTR) continue;
      return errno;
    }
    // End of file was reached before the buffer filled, meaning the requested range runs past the
    // file's end.
    if (got == 0) return EIO;
    done += static_cast<std::size_t>(got);
  }
  return 0;
}

int WriteAt(int fd, std::uint64_t offset, std::span<const std::uint8_t> data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t put = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(put);
  }
  return 0;
}
