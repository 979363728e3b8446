#include "common/folder_tree.h"

#include "common/paths.h"
#include "common/text_helpers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>

namespace common {

namespace fs = std::filesystem;

namespace {

bool IsRefused(std::string_view folder) {
  if (folder.empty()) return true;
  const fs::path normal = fs::path(folder).lexically_normal();
  return normal.is_absolute() && normal.relative_path().empty();
}

// What a folder holds after its files and links are gone: the names of its sub-folders.
std::vector<std::string> EmptyOutFiles(int folder) {
  std::vector<std::string> folders;
  const int listing = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
  if (listing < 0) return folders;
  DIR* dir = ::fdopendir(listing);
  if (!dir) {
    ::close(listing);
    return folders;
  }
  std::vector<std::string> files;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    bool isFolder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      isFolder = ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(info.st_mode);
    }
    (isFolder ? folders : files).push_back(name);
  }
  ::closedir(dir);
  for (const std::string& file : files) ::unlinkat(folder, file.c_str(), 0);  // a link goes, its target stays
  return folders;
}

// Empties the open folder `root`. A tree may be deeper than any path can name (unpacking
// makes it one open folder below the other), so the walk goes the same way: by names
// relative to the folder it stands in, holding one folder open at a time and climbing back
// through "..". Each folder is listed once, when it is entered; its sub-folders wait on
// the stack until their turn, so wide folders cost no more than deep ones. What cannot be
// removed is passed over, so the walk always ends.
void DeleteEntries(int root) {
  int current = ::fcntl(root, F_DUPFD_CLOEXEC, 0);
  if (current < 0) return;
  std::vector<std::string> path;                                          // the folders entered below root
  std::vector<std::vector<std::string>> waiting{EmptyOutFiles(current)};  // per level: sub-folders left to do
  for (;;) {
    if (!waiting.back().empty()) {
      const std::string next = std::move(waiting.back().back());
      waiting.back().pop_back();
      const int below = ::openat(current, next.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (below < 0) continue;
      ::close(current);
      current = below;
      path.push_back(next);
      waiting.push_back(EmptyOutFiles(current));
      continue;
    }
    if (path.empty()) break;
    const int above = ::openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(current);
    if (above < 0) return;
    current = above;
    waiting.pop_back();
    ::unlinkat(current, path.back().c_str(), AT_REMOVEDIR);
    path.pop_back();
  }
  ::close(current);
}

}  // namespace

bool DeleteFolderTree(std::string_view folder) {
  if (IsRefused(folder)) return false;
  // "link/" and "link/." name what the link points to; the link itself is what goes.
  std::string normal = fs::path(folder).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  const fs::path path(normal);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::directory) {
    const int root = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (root >= 0) {
      DeleteEntries(root);
      ::close(root);
    }
  }
  fs::remove(path, ec);
  return !fs::exists(fs::symlink_status(path, ec));
}

bool DeleteFolderContents(std::string_view folder) {
  if (IsRefused(folder)) return false;
  const std::string path(folder);
  const int root = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (root < 0) return false;
  DeleteEntries(root);
  ::close(root);
  std::error_code ec;
  return fs::is_empty(path, ec) && !ec;
}

void ListFiles(std::string_view folder, std::vector<std::string>& result, std::string_view mask, bool recurse) {
  if (IsRefused(folder)) return;
  const std::string base = AddBackslash(folder);
  const bool everyFile = mask == "*.*" || mask == "*";
  const std::string wanted = LowerTrim(ExtractFileExt(mask));
  std::vector<std::string> files;
  std::vector<std::string> folders;
  std::error_code ec;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statError;
    const fs::file_type type = it->symlink_status(statError).type();
    const std::string name = it->path().filename().string();
    if (type == fs::file_type::directory) {
      folders.push_back(base + name);
    } else if (type != fs::file_type::symlink && type != fs::file_type::not_found) {
      if (everyFile || LowerTrim(ExtractFileExt(name)) == wanted) files.push_back(base + name);
    }
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  result.insert(result.end(), files.begin(), files.end());
  if (recurse)
    for (const std::string& sub : folders) ListFiles(sub, result, mask, recurse);
}

}  // namespace common
