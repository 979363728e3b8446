#pragma once

#include <string>
#include <vector>

namespace player {

struct TUnzipResult {
  // Why nothing was unpacked: the archive's directory could not be read, or the folder
  // could not be made. Written to follow "cannot be unpacked: ".
  std::string Error;
  // "<entry name>: <why>" for each entry left out, in archive order.
  std::vector<std::string> Skipped;
  int FilesWritten = 0;
};

// Unpacks every entry of the ZIP archive into `destination` (made with its missing
// folders), keeping the stored folders. Only plain files and folders below `destination`
// are made: entries whose names lead outside it, links and other special files, and
// encrypted entries (no password is known) are left out, as is an entry that cannot be
// read or written whole. Files get ordinary permissions whatever the archive stored, keep
// their stored modification time, and are created without following a link that may lie
// in their way.
TUnzipResult UnzipPackage(const std::string& archivePath, const std::string& destination);

}  // namespace player
