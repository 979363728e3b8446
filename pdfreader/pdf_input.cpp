/*
 * Two byte sources for a document: a std::istream, measured by seeking, and a POSIX descriptor
 * kept only for regular files. The descriptor is read in a loop that retries interrupted calls,
 * and it can be mapped read-only instead of read. A failed open leaves the handle at -1, so Size
 * and Read then give 0.
 */
#include "pdfreader/pdf_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <istream>

namespace pdfreader {

std::int64_t TPDFStdInput::Size() {
  // The stream seeks to the end and back, so its read position is kept; a failed tellg (-1) gives
  // 0.
  const auto here = FStream.tellg();
  FStream.seekg(0, std::ios::end);
  const auto end = FStream.tellg();
  FStream.seekg(here);
  return end < 0 ? 0 : static_cast<std::int64_t>(end);
}

std::int64_t TPDFStdInput::Read(char* buffer, std::int64_t n) {
  FStream.read(buffer, n);
  return static_cast<std::int64_t>(FStream.gcount());
}

TPDFFileInput::TPDFFileInput(const std::filesystem::path& path) {
  // Non-blocking, so that opening a pipe cannot wait for a writer; only regular files are kept.
  const int handle = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (handle < 0) {
    FLastError = errno;
    return;
  }
  struct stat info {};
  // A folder or device is closed again without setting FLastError, so IsOpen is false while
  // LastError stays 0.
  if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(handle);
    return;
  }
  FHandle = handle;
}

TPDFFileMapping::~TPDFFileMapping() {
  if (FSize > 0) ::munmap(const_cast<void*>(FAddress), FSize);
}

void TPDFFileMapping::Release(std::size_t from, std::size_t to) const {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, from 100 and to 9000 become 4096 and 8192, so only the one page wholly
  // inside is dropped.
  from = (from + page - 1) / page * page;  // whole pages inside the range only
  to = std::min(to, FSize) / page * page;
  if (from < to) ::madvise(static_cast<char*>(const_cast<void*>(FAddress)) + from, to - from, MADV_DONTNEED);
}

std::unique_ptr<TPDFFileMapping> TPDFFileInput::Map() {
  const std::int64_t size = Size();
  // An empty file, or one larger than size_t can address, gives no mapping, which leaves the
  // caller to Read.
  if (FHandle < 0 || size <= 0 || static_cast<std::uint64_t>(size) > SIZE_MAX) return nullptr;
  void* address = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, FHandle, 0);
  if (address == MAP_FAILED) return nullptr;
  return std::make_unique<TPDFFileMapping>(address, static_cast<std::size_t>(size));
}

TPDFFileInput::~TPDFFileInput() {
  if (FHandle >= 0) ::close(FHandle);
}

std::int64_t TPDFFileInput::Size() {
  struct stat info {};
  if (FHandle < 0 || ::fstat(FHandle, &info) != 0) return 0;
  return static_cast<std::int64_t>(info.st_size);
}

std::int64_t TPDFFileInput::Read(char* buffer, std::int64_t n) {
  std::int64_t done = 0;
  // Loops until n bytes, end of file or an error; an error keeps errno and still returns what was
  // read before it.
  while (FHandle >= 0 && done < n) {
    const ssize_t got = ::read(FHandle, buffer + done, static_cast<std::size_t>(n - done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      FLastError = errno;
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

}  // namespace pdfreader
