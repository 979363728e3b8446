#include "common/folder_tree.h"

#include "common/paths.h"
#include "common/text_helpers.h"

#include <algorithm>
#include <filesystem>

namespace common {

namespace fs = std::filesystem;

namespace {

bool IsRefused(std::string_view folder)
{
  if (folder.empty()) return true;
  const fs::path normal = fs::path(folder).lexically_normal();
  return normal.is_absolute() && normal.relative_path().empty();
}

void DeleteEntries(const fs::path& folder)
{
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  for (const fs::directory_entry& entry : entries) {
    std::error_code statError;
    if (entry.symlink_status(statError).type() == fs::file_type::directory) {
      DeleteEntries(entry.path());
      fs::remove(entry.path(), statError);
    } else {
      fs::remove(entry.path(), statError);  // a link goes, its target stays
    }
  }
}

}  // namespace

bool DeleteFolderTree(std::string_view folder)
{
  if (IsRefused(folder)) return false;
  // "link/" and "link/." name what the link points to; the link itself is what goes.
  std::string normal = fs::path(folder).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  const fs::path path(normal);
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::directory) DeleteEntries(path);
  fs::remove(path, ec);
  return !fs::exists(fs::symlink_status(path, ec));
}

void ListFiles(std::string_view folder, std::vector<std::string>& result, std::string_view mask, bool recurse)
{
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
