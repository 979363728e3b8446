#include "player/appended_file.h"

#include "platform/resources/appended_package.h"
#include "platform/resources/file_io.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fcntl.h>
#include <span>
#include <vector>

namespace player {

namespace {

// Every ZIP archive, even one without entries, begins with a record signed "PK". Without
// it the trailer is only whatever the bare player's last bytes happen to be.
bool BeginsLikeZip(std::span<const std::uint8_t> bytes)
{
  return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] == 'K';
}

}  // namespace

bool ExtractAppendedFile(const std::string& source, int destination)
{
  FileRange archive;
  if (LocateAppendedArchive(source, archive) != 0) return false;
  UniqueFd in;
  if (OpenFile(source, O_RDONLY, in) != 0) return false;

  std::vector<std::uint8_t> buffer(1 << 16);
  for (std::uint64_t done = 0; done < archive.size;) {
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), archive.size - done));
    const std::span<std::uint8_t> piece(buffer.data(), size);
    if (ReadAt(in.Get(), archive.offset + done, piece) != 0) return false;
    if (done == 0 && !BeginsLikeZip(piece)) return false;
    if (WriteAt(destination, done, piece) != 0) return false;
    done += size;
  }
  return true;
}

}  // namespace player
