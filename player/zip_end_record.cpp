#include "player/zip_end_record.h"

#include "platform/resources/file_io.h"

#include <algorithm>
#include <optional>
#include <span>

namespace player {

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint64_t kEndSize = 22;
constexpr std::uint64_t kEnd64LocatorSize = 20;
constexpr std::uint64_t kEnd64Size = 56;
// What the library reads from the archive's end: room for a 64-bit locator, a record and
// the longest comment, counted as 65,536 bytes there. It looks for records from the 20th
// of these bytes on, so a record may begin 65,558 bytes before the end.
constexpr std::uint64_t kLibraryTail = kEnd64LocatorSize + kEndSize + 0x10000;

std::uint64_t Little(const std::uint8_t* bytes, int count) {
  std::uint64_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

// The directory a 64-bit end record names, when the locator in front of the classic
// record at `recordOffset` leads to one; nothing when it does not (the library then
// passes the record by without reading anything of it).
std::optional<TZipEndRecord> Read64BitRecord(int fd, const std::uint8_t* locator, std::uint64_t recordOffset) {
  const std::uint64_t offset = Little(locator + 8, 8);
  const std::uint64_t locatorOffset = recordOffset - kEnd64LocatorSize;
  if (offset > locatorOffset || locatorOffset - offset < kEnd64Size) return std::nullopt;
  std::uint8_t record[kEnd64Size];
  if (ReadAt(fd, offset, std::span(record)) != 0 || Little(record, 4) != kEnd64Signature) return std::nullopt;
  TZipEndRecord end;
  end.Entries = std::max(Little(record + 24, 8), Little(record + 32, 8));
  end.DirectoryBytes = Little(record + 40, 8);
  end.DirectoryOffset = Little(record + 48, 8);
  end.FollowsItsDirectory = end.DirectoryOffset <= offset && offset - end.DirectoryOffset == end.DirectoryBytes;
  return end;
}

}  // namespace

std::vector<TZipEndRecord> ReadZipEnd(int fd) {
  std::vector<TZipEndRecord> records;
  std::uint64_t size = 0;
  if (FileSize(fd, size) != 0 || size < kEndSize) return records;
  const std::uint64_t tailStart = size - std::min(size, kLibraryTail);
  std::vector<std::uint8_t> tail(size - tailStart);
  if (ReadAt(fd, tailStart, std::span(tail)) != 0) return records;

  const std::uint64_t firstAt = tail.size() == kLibraryTail ? kEnd64LocatorSize : 0;
  for (std::uint64_t at = firstAt; at + kEndSize <= tail.size(); ++at) {
    const std::uint8_t* bytes = tail.data() + at;
    if (Little(bytes, 4) != kEndSignature) continue;
    const std::uint64_t offset = tailStart + at;
    TZipEndRecord end;
    if (at >= kEnd64LocatorSize && Little(bytes - kEnd64LocatorSize, 4) == kEnd64LocatorSignature) {
      const std::optional<TZipEndRecord> wide = Read64BitRecord(fd, bytes - kEnd64LocatorSize, offset);
      if (!wide) continue;
      end = *wide;
    } else {
      end.Entries = std::max(Little(bytes + 8, 2), Little(bytes + 10, 2));
      end.DirectoryBytes = Little(bytes + 12, 4);
      end.DirectoryOffset = Little(bytes + 16, 4);
      end.FollowsItsDirectory = end.DirectoryOffset + end.DirectoryBytes == offset;
    }
    end.Offset = offset;
    end.ReachesTheEnd = offset + kEndSize + Little(bytes + 20, 2) == size;
    records.push_back(end);
  }
  return records;
}

}  // namespace player
