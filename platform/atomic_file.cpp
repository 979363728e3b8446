/*
 * Writes, copies and reads whole files with plain POSIX calls and reports each failure as text
 * that names the caller's file together with the system's reason. WriteFileAtomically and
 * WriteScratchFile both go through WriteRenamed, which writes a temporary file beside the target
 * and renames it over the target; the two differ only in whether the data is synced first.
 * CopyFileContents writes the target in place and removes it on failure. Reads and writes
 * interrupted by a signal are retried.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " \"" + path + "\": " + std::strerror(errno);
}

// A single write may take only part of the data, so this loops until nothing is left. An
// interrupted call is retried, and any other failure returns false with errno still set.
bool WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The file goes to a temporary name beside `path` and is renamed over it; `sync` waits for
// the data to reach the disk before the rename.
std::string WriteRenamed(const std::string& path, std::string_view data, mode_t mode, bool sync) {
  // mkstemp replaces the six X characters in place, so tmp then holds the real temporary name that
  // rename and unlink use.
  std::string tmp = path + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) return SystemError("Cannot create a temporary file for", path);
  std::string error;
  // Told with the file the caller names: the temporary name means nothing to a user.
  if (::fchmod(fd, mode) != 0) error = SystemError("Cannot set the mode of", path);
  if (error.empty() && !WriteAll(fd, data)) error = SystemError("Cannot write", path);
  if (error.empty() && sync && ::fsync(fd) != 0) error = SystemError("Cannot write", path);
  // The file is closed on every path, but a close failure is reported only when nothing failed
  // before it, so the first error wins.
  if (::close(fd) != 0 && error.empty()) error = SystemError("Cannot write", path);
  if (error.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) error = SystemError("Cannot replace", path);
  // After a successful rename the temporary name no longer exists, so it is removed only on
  // failure.
  if (!error.empty()) ::unlink(tmp.c_str());
  return error;
}

}  // namespace

std::string WriteFileAtomically(const std::string& path, std::string_view data, mode_t mode) {
  return WriteRenamed(path, data, mode, true);
}

std::string WriteScratchFile(const std::string& path, std::string_view data, mode_t mode) {
  return WriteRenamed(path, data, mode, false);
}

std::string CopyFileContents(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return SystemError("Cannot open", source);
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    const std::string error =
        S_ISDIR(info.st_mode) ? "Cannot copy \"" + source + "\": it is a folder" : SystemError("Cannot read", source);
    ::close(in);
    return error;
  }
  // O_NOFOLLOW makes the open fail on a link. The source's permission bits are the mode used only
  // when the file is newly created.
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, info.st_mode & 0777);
  if (out < 0) {
    const std::string error = SystemError("Cannot create", target);
    ::close(in);
    return error;
  }
  std::string error;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = SystemError("Cannot read", source);
      break;
    }
    if (n == 0) break;
    if (!WriteAll(out, std::string_view(buffer, static_cast<size_t>(n)))) {
      error = SystemError("Cannot write", target);
      break;
    }
  }
  ::close(in);
  if (::close(out) != 0 && error.empty()) error = SystemError("Cannot write", target);
  // The target was already truncated, so a partial copy is removed rather than left behind.
  if (!error.empty()) ::unlink(target.c_str());
  return error;
}

bool ReadWholeFile(const std::string& path, std::string& data) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::string result;
  char buffer[65536];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    result.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // data is replaced only after a full read; on failure, or when the path is not a regular file,
  // it keeps its old content.
  if (ok) data = std::move(result);
  return ok;
}

}  // namespace platform
