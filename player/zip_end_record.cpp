#include "player/zip_end_record.h"

#include "platform/resources/file_io.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace player {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64LocatorSize = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kLongestComment = 0xFFFF;

std::uint64_t Little(const unsigned char* bytes, int count)
{
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

bool ReadAt(int fd, std::uint64_t offset, unsigned char* into, std::size_t size)
{
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(fd, into + done, size - done, static_cast<off_t>(offset + done));
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  return true;
}

void TakeLarger(TZipEnd& end, std::uint64_t entries, std::uint64_t directoryBytes)
{
  end.Entries = std::max(end.Entries, entries);
  end.DirectoryBytes = std::max(end.DirectoryBytes, directoryBytes);
}

}  // namespace

TZipEnd ReadZipEnd(const std::string& archivePath)
{
  TZipEnd end;
  const UniqueFd fd(::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd.Valid() || ::fstat(fd.Get(), &info) != 0) return end;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  if (size < kEndSize) return end;
  const std::uint64_t tailStart = size - std::min<std::uint64_t>(size, kEndSize + kLongestComment);
  std::vector<unsigned char> tail(size - tailStart);
  if (!ReadAt(fd.Get(), tailStart, tail.data(), tail.size())) return end;

  for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
    const unsigned char* record = tail.data() + at;
    if (Little(record, 4) != kEndSignature) continue;
    end.Found = true;
    TakeLarger(end, std::max(Little(record + 8, 2), Little(record + 10, 2)), Little(record + 12, 4));

    const std::uint64_t recordOffset = tailStart + at;
    if (recordOffset < kEnd64LocatorSize) continue;
    unsigned char locator[kEnd64LocatorSize];
    if (!ReadAt(fd.Get(), recordOffset - kEnd64LocatorSize, locator, sizeof locator) ||
        Little(locator, 4) != kEnd64LocatorSignature)
      continue;
    unsigned char record64[kEnd64Size];
    const std::uint64_t offset64 = Little(locator + 8, 8);
    if (offset64 > size || size - offset64 < kEnd64Size || !ReadAt(fd.Get(), offset64, record64, sizeof record64) ||
        Little(record64, 4) != kEnd64Signature)
      continue;
    TakeLarger(end, std::max(Little(record64 + 24, 8), Little(record64 + 32, 8)), Little(record64 + 40, 8));
  }
  return end;
}

}  // namespace player
