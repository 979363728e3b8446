#pragma once

#include <cstdint>
#include <vector>

namespace player {

// One end record of a ZIP archive, with what it says about the archive's directory, read
// the way the ZIP library reads it: from the 64-bit record its locator points to when one
// stands right in front of it (the classic fields are then only placeholders), else from
// its own fields.
struct TZipEndRecord {
  std::uint64_t Offset = 0;  // where it begins in the archive
  std::uint64_t Entries = 0;
  std::uint64_t DirectoryOffset = 0;
  std::uint64_t DirectoryBytes = 0;
  // Its comment runs exactly to the end of the archive: the only kind of end record whose
  // directory the library reads when it opens an archive checking its consistency.
  bool ReachesTheEnd = false;
  // Its directory ends right where the end records begin, as every writer lays it out.
  bool FollowsItsDirectory = false;

  bool ClosesTheArchive() const { return ReachesTheEnd || FollowsItsDirectory; }
};

// Every end record the ZIP library looks at when it opens the archive in the open file
// `fd`, in the order they lie in the file. The library looks for them in the archive's
// last 65,558 bytes (a record, a comment of up to 65,535 bytes, and one byte more), and
// before it reads the directory of any it makes room for as many entries as the record
// says: so the records are read here first, before the library is let near them. Empty
// when the archive holds none (it is no ZIP archive) or cannot be read.
std::vector<TZipEndRecord> ReadZipEnd(int fd);

}  // namespace player
