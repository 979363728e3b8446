#pragma once

#include <string>
#include <string_view>
#include <vector>

// Walking and removing folder trees. Neither function ever follows a symbolic link, and
// both refuse an empty path and the file-system root.
namespace common {

// Deletes the folder with all its files and sub-folders, at any depth (also deeper than the
// system's path limit); a symbolic link inside is removed as a link, and so is a folder that
// is itself a link, with or without trailing "/". What cannot be deleted stays. Returns
// whether the folder is gone.
bool DeleteFolderTree(std::string_view folder);

// Deletes everything inside the folder the same way, keeping the folder itself (and what
// holds it open or locked). Returns whether the folder is there and empty.
bool DeleteFolderContents(std::string_view folder);

// Appends to `result` the full paths of the folder's files that match `mask` (an extension
// such as ".jpg", compared without case, or "*.*" for every file), optionally followed by
// those of every sub-folder tree in turn. Names within a folder come in byte order.
// Symbolic links are skipped. A missing folder appends nothing.
void ListFiles(std::string_view folder, std::vector<std::string>& result, std::string_view mask, bool recurse);

}  // namespace common
