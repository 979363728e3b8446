#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace player {

// What a book may ask of the machine. The editor's books are mostly pictures that were
// compressed already, so their files take little more room than their archive; the
// allowance covers the small books whose viewer and texts shrink well.
//
// Every file and folder the book makes counts, folders too: each takes an inode and at
// least one disk block (`BlockBytes`, or the disk's own block when larger), so a book of
// empty folders is judged by what it really takes. Each entry of the archive brings its
// own block to the bound; folders that only the names of other entries make do not.
struct TUnzipLimits {
  std::int64_t MaxEntries = 65535;
  std::uint64_t ExpansionFactor = 32;
  std::uint64_t ExpansionAllowance = std::uint64_t{64} << 20;
  std::uint64_t BlockBytes = 4096;
  // The archive's directory is read whole into memory; this is far more than the
  // directory of a book of `MaxEntries` files needs.
  std::uint64_t MaxDirectoryBytes = std::uint64_t{64} << 20;
};

// Told after each piece written and each folder made, with what is done so far and all
// the book will take on disk (bytes, each file and folder rounded up to whole blocks), and
// before each read of the archive until then with 0 of 0 (not known yet); returns false
// to stop the unpacking, also while the archive is still being opened.
using TUnzipProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

struct TUnzipResult {
  // Why the book was not unpacked: the archive's end or directory could not be read or is
  // not plain, the folder could not be made, the book asks for more than the limits or the
  // free space allow, an entry held more data than the archive declares, or the unpacking
  // was stopped. The unpack folder is then left empty. Written to follow "cannot be
  // unpacked: ".
  std::string Error;
  // "<entry name>: <why>" for each entry left out, in archive order. Names in messages
  // are cut to a readable length.
  std::vector<std::string> Skipped;
  int FilesWritten = 0;
};

// Unpacks every entry of the ZIP archive in the open file `archive` into `destination` (made with its missing
// folders), keeping the stored folders. Only plain files and folders below `destination`
// are made: entries whose names lead outside it, links and other special files, and
// encrypted entries (no password is known) are left out, as is an entry that cannot be
// read or written whole. Files get ordinary permissions whatever the archive stored, keep
// their stored modification time, and are created without following a link that may lie
// in their way. An entry whose place would be longer than the system's path limit is left
// out too (no path could name it). The destination and its missing
// parents are made private to the user.
//
// Only an archive whose end is plain is opened: one end record that closes it (more would
// leave open which list of files is meant), whose directory keeps within the limits, and
// whose entries agree with their local headers.
TUnzipResult UnzipPackage(int archive, const std::string& destination, const TUnzipLimits& limits = {},
                          const TUnzipProgress& progress = {});
// The same for the archive file at `archivePath`.
TUnzipResult UnzipPackage(const std::string& archivePath, const std::string& destination,
                          const TUnzipLimits& limits = {}, const TUnzipProgress& progress = {});

}  // namespace player
